/*
 * Registers the object's mesh filter and terrain with the world's ground lists when enabled, and
 * remembers them so that disabling takes out those same two.
 */
#include "game/util/NavSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSources.h"

using namespace engine;

void NavSource::OnEnable() {
    NavSources& ground = world().Get<NavSources>();
    if (auto* m = GetComponent<MeshFilter>()) {
        m_Mesh = m;
        ground.Add(m);
    }
    if (auto* t = GetComponent<Terrain>()) {
        m_Terrain = t;
        ground.Add(t);
    }
}

void NavSource::OnDisable() {
    // A world that has no ground lists has nothing to remove from, and none are needed here.
    if (NavSources* ground = world().Find<NavSources>())
        ground->Remove(m_Mesh.get(), m_Terrain.get());
}

void NavSource::Collect(const World& world, std::vector<NavBuildSource>& sources) {
    sources.clear();
    if (const NavSources* ground = world.Find<NavSources>()) ground->Collect(sources);
}
