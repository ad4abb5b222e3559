/*
 * Scales the box per axis; abs keeps half extents non-negative under mirroring scales.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ScaledShape BoxCollider::Scaled(Vec3 lossyScale) const {
    ScaledShape s;
    s.kind = ScaledShape::Kind::Box;
    s.halfExtents = glm::abs(size * lossyScale) * 0.5f;
    return s;
}

}  // namespace engine
