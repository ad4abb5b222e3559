// One frame of a busy world: 10,000 active objects with an updating component each, 1,000
// running routines (half waiting a frame, half on a shared game-time wait) and 1,000
// running tweens (endless yoyo moves, rotations and scales).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "game/util/Util.h"

using namespace engine;

namespace {

// Times a single world step while per-component updates, coroutines and tweens all run together.
// Setup fills the world, attaches routines to the first objects and tweens to the last, then takes
// one untimed step before the measured loop. The routines share one counter through a pointer, so
// that counter has to outlive their last resumption.
constexpr int kObjects = 10000;
constexpr int kRoutines = 1000;
constexpr int kTweens = 1000;

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::deltaTime; }
};

Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

Routine Pulse(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await Util::WaitGet(0.05f);
    }
}

}  // namespace

static void BM_FrameOfABusyWorld(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = world.CreateGameObject("object");
        // Integer division lays the objects out in rows of 100: i = 250 lands at x = 50, z = 2.
        const int row = i / 100;
        go->transform().SetPosition(Vec3(static_cast<float>(i % 100), 0, static_cast<float>(row)));
        objects.push_back(go);
        go->AddComponent<Spinner>();
    }
    int ticks = 0;
    for (int i = 0; i < kRoutines; ++i) {
        Component* host = objects[i]->GetComponent<Spinner>();
        host->StartCoroutine(i % 2 == 0 ? Ticker(&ticks) : Pulse(&ticks));
    }
    // Counts down from the last object, so tweens use 9999 to 9000 and never share an object with
    // the routines on 0 to 999.
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = objects[kObjects - 1 - i]->transform();
        TweenPtr tween;
        switch (i % 3) {
            case 0:
                tween = DoMoveY(t, 2.0f, 0.8f);
                break;
            case 1:
                tween = DoLocalRotate(t, Vec3(0, 360, 0), 2.0f, RotateMode::Beyond360)
                            ->SetEase(Ease::Linear);
                break;
            default:
                tween = DoScale(t, 1.2f, 0.5f)->SetEase(Ease::OutBack);
                break;
        }
        tween->SetLoops(-1, LoopType::Yoyo);
    }
    // Taken outside the timed loop so that one-time start work does not count towards the first
    // measured frame.
    world.Step(Time::kFixedStep);  // Start of every component
    for ([[maybe_unused]] auto _ : state) {
        world.Step(Time::kFixedStep);
    }
    benchmark::DoNotOptimize(ticks);
    // Read after the loop, so the counters report what is still alive at the end.
    state.counters["objects"] = world.objectCount();
    state.counters["routines"] = world.routines().Count();
    state.counters["tweens"] = world.Get<TweenService>().activeCount();
}
BENCHMARK(BM_FrameOfABusyWorld)->Unit(benchmark::kMicrosecond);
