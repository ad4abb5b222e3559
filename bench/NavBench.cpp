// Rebuild of the game's walkable area: the base area, a 20 × 20 floor, the end bridge, the
// walk bridge and the ending area, at the builder's settings.
#include <benchmark/benchmark.h>

#include "../tests/support/NavFixtures.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

static void BM_NavRebuildOfTheStageArea(benchmark::State& state) {
    World world;
    using testsupport::FloorQuad;
    const std::vector<NavBuildSource> sources = {
        {FloorQuad(-10, -12, 10, 0), Mat4(1.0f), 0},        // base area
        {FloorQuad(-10, 0, 10, 20), Mat4(1.0f), 0},         // stage floor
        {FloorQuad(-1.5f, 20, 1.5f, 26), Mat4(1.0f), 0},    // end bridge
        {FloorQuad(-5, 26, 5, 34), Mat4(1.0f), 0},          // ending area
        {FloorQuad(-1.5f, -35, 1.5f, -12), Mat4(1.0f), 0},  // walk bridge
    };
    const Bounds box{Vec3(0, 0, 0), Vec3(80, 20, 80)};
    NavMesh& nav = world.Get<NavMesh>();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(nav.Build(sources, box));
    }
    state.counters["build_ms"] = nav.lastBuildMs();
}
BENCHMARK(BM_NavRebuildOfTheStageArea)->Unit(benchmark::kMillisecond);
