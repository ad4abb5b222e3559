// Marks an object whose mesh (and/or terrain) is walkable ground. While enabled it is
// listed in its world's two lists of ground (engine::NavSources) that the navigation builder
// collects from.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Terrain.h"
#include "engine/render/MeshFilter.h"

class NavSource : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Refills `sources` from the meshes and terrains registered in `world`, in registration
    // order, skipping those that no longer exist or have no mesh.
    static void Collect(const engine::World& world, std::vector<engine::NavBuildSource>& sources);

private:
    engine::Ref<engine::MeshFilter> m_Mesh;
    engine::Ref<engine::Terrain> m_Terrain;
};
