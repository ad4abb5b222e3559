/*
 * Turns the registered components into build sources, reading their transforms anew at each
 * Collect.
 */
#include "engine/nav/NavSources.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void NavSources::Remove(const MeshFilter* mesh, const Terrain* terrain) {
    // A null `mesh` matches no living entry, because !r has already caught the destroyed ones.
    std::erase_if(m_Meshes, [mesh](const Ref<MeshFilter>& r) { return !r || r.get() == mesh; });
    std::erase_if(m_Terrains,
                  [terrain](const Ref<Terrain>& r) { return !r || r.get() == terrain; });
}

void NavSources::Collect(std::vector<NavBuildSource>& sources) const {
    sources.clear();
    for (const auto& ref : m_Meshes) {
        const MeshFilter* m = ref.get();
        if (!m || !m->sharedMesh) continue;
        sources.push_back({m->sharedMesh, m->transform().localToWorldMatrix(), 0});
    }
    for (const auto& ref : m_Terrains) {
        const Terrain* t = ref.get();
        if (!t) continue;
        const Mat4 at = TRS(t->transform().position(), Identity(), Vec3(1.0f));
        // BuildMesh makes a new mesh on each call, kept alive by the source's shared pointer.
        sources.push_back({t->BuildMesh(), at, 0});
    }
}

}  // namespace engine
