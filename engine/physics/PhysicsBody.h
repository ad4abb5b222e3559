// The Bullet side of one registered collider: a collision object and its shape, kept in
// step with the collider's transform and shape fields. Internal to the physics service.
#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

class PhysicsBody {
public:
    // Bodies take no part in Bullet's own pair search (the service asks for contacts
    // explicitly), so they are added with an empty filter mask. The body leaves `world`
    // when it is destroyed; `world` must outlive it.
    PhysicsBody(Collider& collider, std::uint64_t registration, btCollisionWorld& world);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Rebuilds the shape if the collider's scaled shape changed and moves the object to the
    // collider's world pose, updating its broadphase bounds when anything changed. Enters
    // the world on the first call. A body whose transform, centre and shape fields are as
    // the last call left them costs a few comparisons.
    void Sync() {
        if (!inWorld_ || !posed_ || transform_->poseChanges() != poseChanges_ ||
            collider_->center != center_ || !SameFields()) {
            SyncChanged();
        }
    }

    // Whether the shape or its world pose changed (or the body entered the world) since the
    // last trigger pass, and whether the collider was a trigger at that pass: an unchanged
    // pair of bodies touches now exactly when it touched then.
    bool changedSincePass() const { return changedSincePass_; }
    bool triggerAtPass() const { return triggerAtPass_; }
    // Starts a trigger pass: what changed before it is kept as changedAtPass() for the pass.
    void MarkPassed() {
        changedAtPass_ = changedSincePass_;
        changedSincePass_ = false;
        triggerAtPass_ = collider_->isTrigger;
    }
    bool changedAtPass() const { return changedAtPass_; }

    Collider& collider() const { return *collider_; }
    std::uint64_t registration() const { return registration_; }

    // A parked body belongs to a collider that is switched off (or has not been on yet): it
    // stays in the collision world (entering it again would allocate), but no query or
    // contact ever finds it.
    bool parked() const { return parked_; }
    void Park() { parked_ = true; }
    // Back in use under a new registration; the next Sync brings it up to date.
    void Unpark(std::uint64_t registration) {
        parked_ = false;
        registration_ = registration;
        changedSincePass_ = true;
    }
    btCollisionObject& object() { return object_; }

    static PhysicsBody* Of(const btCollisionObject* object) {
        return static_cast<PhysicsBody*>(object->getUserPointer());
    }

private:
    // The collider's own shape fields, before scaling: with the same lossy scale, the same
    // fields make the same scaled shape.
    struct Fields {
        Vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 0;
        bool operator==(const Fields&) const = default;
    };
    static Fields FieldsOf(const Collider& collider) {
        Fields f;
        switch (collider.kind()) {
            case ScaledShape::Kind::Box:
                f.size = static_cast<const BoxCollider&>(collider).size;
                break;
            case ScaledShape::Kind::Sphere:
                f.radius = static_cast<const SphereCollider&>(collider).radius;
                break;
            case ScaledShape::Kind::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(collider);
                f.radius = capsule.radius;
                f.height = capsule.height;
                f.direction = static_cast<int>(capsule.direction);
                break;
            }
        }
        return f;
    }
    bool SameFields() const {
        switch (collider_->kind()) {
            case ScaledShape::Kind::Box:
                return static_cast<const BoxCollider&>(*collider_).size == fields_.size;
            case ScaledShape::Kind::Sphere:
                return static_cast<const SphereCollider&>(*collider_).radius == fields_.radius;
            case ScaledShape::Kind::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(*collider_);
                return capsule.radius == fields_.radius && capsule.height == fields_.height &&
                       static_cast<int>(capsule.direction) == fields_.direction;
            }
        }
        return false;
    }
    void SyncChanged();

    // Makes `shape` in shapeStorage_, in place of the one there.
    void Build(const ScaledShape& shape);
    void DropShape();
    void Leave();

    // Room for any of the shapes Build makes. The shape lives inside the body, so a size
    // that changes every frame (a scale tween) costs no allocation.
    static constexpr std::size_t kShapeSize =
        std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                  sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
    static constexpr std::size_t kShapeAlign =
        std::max({alignof(btBoxShape), alignof(btSphereShape), alignof(btCapsuleShape),
                  alignof(btCapsuleShapeX), alignof(btCapsuleShapeZ)});

    Collider* collider_;
    Transform* transform_;  // the collider's
    std::uint64_t registration_;
    btCollisionWorld* world_;
    btCollisionObject object_;
    alignas(kShapeAlign) std::byte shapeStorage_[kShapeSize];
    btCollisionShape* shape_ = nullptr;  // in shapeStorage_, or none yet
    ScaledShape built_;
    Fields fields_;  // what built_ was made from, with the lossy scale of the last pose
    Vec3 position_{0.0f};
    Quat rotation_ = Identity();
    // What position_ and rotation_ were made from: the transform's change count after the
    // last sync and the collider's centre then.
    std::uint64_t poseChanges_ = 0;
    Vec3 center_{0.0f};
    bool posed_ = false;
    bool inWorld_ = false;
    bool parked_ = false;
    bool changedSincePass_ = true;
    bool changedAtPass_ = true;
    bool triggerAtPass_ = false;
};

}  // namespace engine
