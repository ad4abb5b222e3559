// One physics frame of a stage: 300 colliders (vein blocks, ore pieces, money bundles,
// zones) and the miner's trigger walking through them. The argument is how many of the 300
// move every frame as well (0: only the trigger; 300: everything, the worst case for the
// transform sync).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class ContactCounter : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerExit(Collider&) override { ++contacts; }
    long long contacts = 0;
};

// A 20 × 15 grid, 1 m apart, of boxes, spheres and capsules in turn.
std::vector<GameObject*> BuildStage(World& world) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = world.CreateGameObject("c");
        const int row = i / 20;
        go->transform().SetPosition(
            Vec3(static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(row) - 7.0f));
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->size = Vec3(0.6f, 0.4f, 0.6f);
                break;
            case 1:
                go->AddComponent<SphereCollider>()->radius = 0.25f;
                break;
            default:
                go->AddComponent<CapsuleCollider>()->radius = 0.3f;
                break;
        }
        objects.push_back(go);
    }
    return objects;
}

}  // namespace

static void BM_PhysicsFrameWith300CollidersAndAMovingTrigger(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects = BuildStage(world);
    GameObject* miner = world.CreateGameObject("miner");
    auto* volume = miner->AddComponent<SphereCollider>();
    volume->radius = 0.8f;
    volume->isTrigger = true;
    auto* counter = miner->AddComponent<ContactCounter>();
    Physics& physics = world.Get<Physics>();
    const auto moving = static_cast<std::size_t>(state.range(0));

    long long frame = 0;
    double seconds = 0.0;
    for ([[maybe_unused]] auto _ : state) {
        // A circle of 6 m radius through the grid, one lap every 10 s at 60 frames a second.
        const float t = static_cast<float>(frame) / 600.0f * 6.2831853f;
        miner->transform().SetPosition(Vec3(6.0f * std::cos(t), 0.0f, 6.0f * std::sin(t)));
        const float bob = 0.01f * static_cast<float>(frame % 2 == 0 ? 1 : -1);
        for (std::size_t i = 0; i < moving; ++i)
            objects[i]->transform().Translate(Vec3(0, bob, 0));
        const auto start = std::chrono::steady_clock::now();
        physics.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frame;
    }
    state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frame);
    state.counters["contacts_per_frame"] =
        static_cast<double>(counter->contacts) / static_cast<double>(frame);
}
BENCHMARK(BM_PhysicsFrameWith300CollidersAndAMovingTrigger)
    ->Arg(0)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);
