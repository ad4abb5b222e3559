// Start-up inside the process: from an empty world to the end of the game scene's first
// frame (every component created and started, the stage spawned, the walkable area built),
// on a fresh store as at a first launch and on the stored progress of stage 19.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/scene/GameScene.h"

static void BM_GameSceneToFirstFrame(benchmark::State& state) {
    bench::BenchStore store;
    testsupport::HeadlessGame env(7);
    if (state.range(0) > 0) {
        engine::PlayerPrefs::SetInt("StageNumber", static_cast<int>(state.range(0)));
        engine::PlayerPrefs::SetInt("Guide", 1);
    }
    bench::Samples starts;
    for ([[maybe_unused]] auto _ : state) {
        auto world = std::make_unique<engine::World>();
        const auto t0 = bench::Samples::Clock::now();
        GameScene::Build(*world);
        world->Step(engine::Time::kFixedStep);
        starts.Add(bench::Samples::Clock::now() - t0);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["start_p50_ms"] = starts.Percentile(0.5);
}
BENCHMARK(BM_GameSceneToFirstFrame)->Arg(0)->Arg(18)->Unit(benchmark::kMillisecond)->Iterations(15);
