/*
 * Scales the sphere's radius without regard to sign: 0.5 under scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScaledShape SphereCollider::Scaled(Vec3 lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    ScaledShape shape;
    shape.kind = ScaledShape::Kind::Sphere;
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

}  // namespace engine
