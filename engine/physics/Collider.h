// The base of every collision shape on a GameObject. While the collider is enabled and its
// object is active in the hierarchy it is registered with its world's Physics service,
// which moves it with its transform every frame and reports trigger contacts to the
// components of both objects (see Physics). Its object's `layer` (0–31) is the layer that
// query masks test.
//
// Shapes follow the object's lossy scale; `center` is an offset in the object's local
// space (so it is scaled and rotated with the object). Shape fields may be changed at any
// time; the change takes effect at the next physics sync (the next physics phase or query).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Physics;

// A collider's shape in world units, after scaling: what the physics backend builds.
struct ScaledShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere and capsule
    float height = 0.0f;     // capsule, end to end including both caps (≥ 2 × radius)
    int axis = 1;            // capsule: 0 = x, 1 = y, 2 = z (local to the object)

    bool operator==(const ScaledShape&) const = default;
};

class Collider : public Component {
public:
    // A trigger reports enter/exit contacts with every collider it overlaps; a pair of
    // non-trigger colliders reports nothing.
    bool isTrigger = false;
    // Local offset of the shape's centre.
    Vec3 center{0.0f};

    ~Collider() override;

    // Which of the shapes this is; fixed by the derived class.
    ScaledShape::Kind kind() const { return kind_; }

    GameObject& attachedObject() const { return gameObject(); }
    // The shape for an object of the given lossy scale (absolute values are used).
    virtual ScaledShape Scaled(Vec3 lossyScale) const = 0;

    // A collider that wakes switched off gets its body now, parked until it is switched on.
    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider(ScaledShape::Kind kind) : kind_(kind) {}

private:
    friend class Physics;

    ScaledShape::Kind kind_;

    Physics* physics_ = nullptr;      // the service this collider is registered with, if any
    std::uint64_t registration_ = 0;  // 0 while unregistered; new for every registration
    Physics* parkedIn_ = nullptr;     // the service keeping its body while it is switched off
};

}  // namespace engine
