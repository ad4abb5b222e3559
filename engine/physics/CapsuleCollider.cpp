/*
 * Computes a capsule's world-unit size from its fields and the object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScaledShape CapsuleCollider::Scaled(Vec3 lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    const int axis = static_cast<int>(direction);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ScaledShape shape;
    shape.kind = ScaledShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::abs(radius) * across;
    // Radius 0.5 and height 2 along Y at scale (3, 1, 1) give radius 1.5, height 3: a sphere.
    shape.height = std::max(std::abs(height) * along, 2.0f * shape.radius);
    return shape;
}

}  // namespace engine
