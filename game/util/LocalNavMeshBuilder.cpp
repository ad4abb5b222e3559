/*
 * Builds the world's navigation mesh on request, in a box snapped near the tracked object;
 * disabling the component clears the mesh, and enabling it again does not rebuild it.
 */
#include "game/util/LocalNavMeshBuilder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/util/NavSource.h"

using namespace engine;

void LocalNavMeshBuilder::Awake() {
    instance = this;
}

void LocalNavMeshBuilder::OnDestroy() {
    // A later builder may have taken over in Awake, and its registration must stay.
    if (instance == this) instance = nullptr;
}

void LocalNavMeshBuilder::OnEnable() {
    if (!m_Tracked) m_Tracked = &gameObject();
}

void LocalNavMeshBuilder::OnDisable() {
    world().Get<NavMesh>().Clear();
}

void LocalNavMeshBuilder::UpdateNavMesh(bool /*asyncUpdate*/) {
    NavSource::Collect(world(), m_Sources);
    world().Get<NavMesh>().Build(m_Sources, QuantizedBounds(), m_Settings);
}

Bounds LocalNavMeshBuilder::QuantizedBounds() const {
    const GameObject* tracked = m_Tracked.get();
    const Vec3 p = tracked ? tracked->transform().position() : transform().position();
    return Bounds{Quantize(p, 0.1f * m_Size), m_Size};
}

Vec3 LocalNavMeshBuilder::Quantize(Vec3 v, Vec3 quant) {
    // floor rounds towards negative infinity: with a step of 8, 13 becomes 8 and -3 becomes -8.
    // The step must not be zero.
    auto snap = [](float x, float q) { return q * std::floor(x / q); };
    return Vec3(snap(v.x, quant.x), snap(v.y, quant.y), snap(v.z, quant.z));
}
