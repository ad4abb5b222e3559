// The walkable ground of one world (World::Get<NavSources>()): the mesh filters and terrains
// registered by their sources while enabled, in registration order, from which a navigation
// build takes its sources. Another world's ground is never seen.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Terrain.h"
#include "engine/render/MeshFilter.h"

namespace engine {

class NavSources : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::NavSources;

    explicit NavSources(World& /*world*/) {}

    void Add(MeshFilter* mesh) { m_Meshes.emplace_back(mesh); }
    void Add(Terrain* terrain) { m_Terrains.emplace_back(terrain); }
    // Unlists `mesh` and `terrain` (either may be null), and every entry already destroyed.
    void Remove(const MeshFilter* mesh, const Terrain* terrain);

    // Refills `sources`: each listed mesh filter that still exists and has a shared mesh (at
    // its local-to-world matrix), then each listed terrain that still exists (at its world
    // position, no rotation, scale 1); area 0 for all.
    void Collect(std::vector<NavBuildSource>& sources) const;

    int meshCount() const { return static_cast<int>(m_Meshes.size()); }
    int terrainCount() const { return static_cast<int>(m_Terrains.size()); }

private:
    // Entries read as null once their component is destroyed.
    std::vector<Ref<MeshFilter>> m_Meshes;
    std::vector<Ref<Terrain>> m_Terrains;
};

}  // namespace engine
