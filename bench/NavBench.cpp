// The rebuild of the walkable area that the game scene makes at its start (and again when a
// bridge moves): the scenery of stage 19 with its floor, bridges and ending area, in the
// builder's box, through LocalNavMeshBuilder as the scenery asks for it. The first build
// takes the packaged baked mesh; recast_build_ms is the same layout built with Recast.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Assets.h"
#include "engine/store/PlayerPrefs.h"
#include "game/scene/GameScene.h"
#include "game/util/LocalNavMeshBuilder.h"

static void BM_NavRebuildOfTheGameScene(benchmark::State& state) {
    bench::BenchStore store;
    testsupport::HeadlessGame env(7);
    engine::PlayerPrefs::SetInt("StageNumber", 18);
    engine::PlayerPrefs::SetInt("Guide", 1);
    auto world = std::make_unique<engine::World>();
    GameScene::Build(*world);
    world->Step(engine::Time::kFixedStep);
    engine::NavMesh& nav = world->Get<engine::NavMesh>();
    state.counters["first_build_ms"] = nav.lastBuildMs();
    bench::Samples builds;
    for ([[maybe_unused]] auto _ : state) {
        LocalNavMeshBuilder::instance->UpdateNavMesh(false);
        builds.Add(std::chrono::duration_cast<bench::Samples::Clock::duration>(
            std::chrono::duration<double, std::milli>(nav.lastBuildMs())));
    }
    state.counters["build_p50_ms"] = builds.Percentile(0.5);
    state.counters["build_max_ms"] = builds.Max();
    // The same layout built with Recast, as a layout that is not baked is.
    engine::NavMesh::ForgetBuilt();
    LocalNavMeshBuilder::instance->UpdateNavMesh(false);
    state.counters["recast_build_ms"] = nav.lastBuildMs();
    std::string error;
    engine::NavMesh::ReadBaked(engine::AssetPath(engine::NavMesh::kBakedAsset), error);
    world.reset();
}
BENCHMARK(BM_NavRebuildOfTheGameScene)->Unit(benchmark::kMillisecond)->Iterations(50);
