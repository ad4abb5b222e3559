// A sphere of `radius` (local units) around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ScaledShape::Kind::Sphere) {}

    float radius = 0.5f;

    // The radius grows with the largest of the three scale components, so the sphere
    // stays round under non-uniform scale.
    ScaledShape Scaled(Vec3 lossyScale) const override;
};

}  // namespace engine
