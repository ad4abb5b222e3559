// Rebuild of the walkable area from the real scenery (base area, a 16 × 20 floor, the end
// bridge and the ending area) in a box covering the whole play space, as the end bridge's
// link and unlink do it during play.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "game/scene/Scenery.h"
#include "game/util/LocalNavMeshBuilder.h"
#include "game/util/NavSource.h"

using namespace engine;

static void BM_NavRebuildOfTheScenery(benchmark::State& state) {
    NavSource::m_Meshes.clear();
    World world;
    GameObject* go = world.CreateGameObject("NavMeshBuilder");
    go->transform().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    auto* builder = go->AddComponent<LocalNavMeshBuilder>();
    builder->m_Size = Vec3(60.0f, 10.0f, 90.0f);
    const Scenery::Objects scenery = Scenery::Build(world);
    Transform* floor = scenery.background->transform().GetChild(2);
    floor->SetLocalScale(Vec3(16.0f, 2.0f, 20.0f));
    floor->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    for ([[maybe_unused]] auto _ : state) {
        builder->UpdateNavMesh(false);
    }
    state.counters["build_ms"] = world.Get<NavMesh>().lastBuildMs();
    NavSource::m_Meshes.clear();
}
BENCHMARK(BM_NavRebuildOfTheScenery)->Unit(benchmark::kMillisecond);
