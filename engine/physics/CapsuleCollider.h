// A capsule: a cylinder of `radius` capped by two half-spheres, `height` long from end to
// end (caps included), along the local `direction` axis through `center`. A height below
// twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;

    CapsuleCollider() : Collider(ScaledShape::Kind::Capsule) {}

    // The height scales with the scale along the axis, the radius with the larger of the
    // two other components.
    ScaledShape Scaled(Vec3 lossyScale) const override;
};

}  // namespace engine
