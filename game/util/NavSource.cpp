#include "game/util/NavSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"

using namespace engine;

void NavSource::OnEnable() {
    if (auto* m = GetComponent<MeshFilter>()) {
        m_Mesh = m;
        m_Meshes.push_back(m_Mesh);
    }
    if (auto* t = GetComponent<Terrain>()) {
        m_Terrain = t;
        m_Terrains.push_back(m_Terrain);
    }
}

void NavSource::OnDisable() {
    if (m_Mesh) {
        auto* m = m_Mesh.get();
        std::erase_if(m_Meshes, [m](const Ref<MeshFilter>& r) { return r.get() == m; });
    }
    if (m_Terrain) {
        auto* t = m_Terrain.get();
        std::erase_if(m_Terrains, [t](const Ref<Terrain>& r) { return r.get() == t; });
    }
    // Entries whose object is already gone read as null and are dropped too.
    std::erase_if(m_Meshes, [](const Ref<MeshFilter>& r) { return !r; });
    std::erase_if(m_Terrains, [](const Ref<Terrain>& r) { return !r; });
}

void NavSource::Collect(std::vector<NavBuildSource>& sources) {
    sources.clear();
    for (const auto& ref : m_Meshes) {
        MeshFilter* m = ref.get();
        if (!m || !m->sharedMesh) continue;
        sources.push_back({m->sharedMesh, m->transform().localToWorldMatrix(), 0});
    }
    for (const auto& ref : m_Terrains) {
        Terrain* t = ref.get();
        if (!t) continue;
        const Mat4 at = TRS(t->transform().position(), Identity(), Vec3(1.0f));
        sources.push_back({t->BuildMesh(), at, 0});
    }
}
