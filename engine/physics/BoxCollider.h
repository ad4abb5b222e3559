// An oriented box: `size` is the full edge length along each local axis, before scaling.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

    BoxCollider() : Collider(ScaledShape::Kind::Box) {}

    // Half of size × |scale| per axis.
    ScaledShape Scaled(Vec3 lossyScale) const override;
};

}  // namespace engine
