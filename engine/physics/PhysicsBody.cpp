#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Below this a dimension is treated as this: Bullet's shapes need a positive extent.
constexpr float kMinExtent = 1e-5f;

btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}

bool SameXyz(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}
}  // namespace

PhysicsBody::PhysicsBody(Collider& collider, std::uint64_t registration, btCollisionWorld& world)
    : collider_(&collider),
      transform_(&collider.transform()),
      registration_(registration),
      world_(&world) {
    object_.setUserPointer(this);
    object_.setCollisionFlags(object_.getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

PhysicsBody::~PhysicsBody() {
    Leave();
    DropShape();
}

void PhysicsBody::DropShape() {
    if (!shape_) return;
    shape_->~btCollisionShape();
    shape_ = nullptr;
}

void PhysicsBody::Build(const ScaledShape& s) {
    DropShape();
    void* at = shapeStorage_;
    switch (s.kind) {
        case ScaledShape::Kind::Box: {
            auto* box = ::new (at) btBoxShape(ToBt(glm::max(s.halfExtents, Vec3(kMinExtent))));
            // Bullet rounds a box's edges by its margin; a zero margin keeps corners exact,
            // which overlap queries must be.
            box->setMargin(0.0f);
            shape_ = box;
            return;
        }
        case ScaledShape::Kind::Sphere:
            shape_ = ::new (at) btSphereShape(std::max(s.radius, kMinExtent));
            return;
        case ScaledShape::Kind::Capsule: {
            const float r = std::max(s.radius, kMinExtent);
            // Bullet's capsule height is the straight part between the caps.
            const float straight = std::max(s.height - 2.0f * r, 0.0f);
            if (s.axis == 0)
                shape_ = ::new (at) btCapsuleShapeX(r, straight);
            else if (s.axis == 2)
                shape_ = ::new (at) btCapsuleShapeZ(r, straight);
            else
                shape_ = ::new (at) btCapsuleShape(r, straight);
            return;
        }
    }
}

void PhysicsBody::SyncChanged() {
    Transform& t = *transform_;
    fields_ = FieldsOf(*collider_);
    const ScaledShape wanted = collider_->Scaled(t.lossyScale());
    bool moved = false;
    if (!shape_ || !(wanted == built_)) {
        // Bodies never form cached pairs (their filter mask is empty), so the shape can be
        // swapped while the body stays in the world; its bounds are updated below.
        Build(wanted);
        object_.setCollisionShape(shape_);
        built_ = wanted;
        moved = true;
    }
    // An unchanged transform and centre give the pose of the last sync again.
    if (moved || !posed_ || t.poseChanges() != poseChanges_ || collider_->center != center_) {
        const Vec3 position = t.TransformPoint(collider_->center);
        const Quat rotation = t.rotation();
        if (moved || !posed_ || position != position_ || rotation != rotation_) {
            position_ = position;
            rotation_ = rotation;
            btTransform pose;
            pose.setOrigin(ToBt(position));
            pose.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
            object_.setWorldTransform(pose);
            moved = true;
        }
        // Read after the pose: reading cleans the transform, so any later change counts.
        poseChanges_ = t.poseChanges();
        center_ = collider_->center;
        posed_ = true;
    }
    if (!inWorld_) {
        world_->addCollisionObject(&object_, btBroadphaseProxy::DefaultFilter, 0);
        inWorld_ = true;
        changedSincePass_ = true;
    } else if (moved) {
        // The bounds the collision world would give the broadphase, grown by the contact
        // threshold. Bounds equal to the ones it holds (a sphere that only turned) would leave
        // it as it is: the update is skipped then.
        btVector3 min, max;
        shape_->getAabb(object_.getWorldTransform(), min, max);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        min -= threshold;
        max += threshold;
        btBroadphaseProxy* proxy = object_.getBroadphaseHandle();
        if (!SameXyz(min, proxy->m_aabbMin) || !SameXyz(max, proxy->m_aabbMax)) {
            if (object_.isStaticObject() || (max - min).length2() < btScalar(1e12)) {
                world_->getBroadphase()->setAabb(proxy, min, max, world_->getDispatcher());
            } else {
                world_->updateSingleAabb(&object_);  // which turns the body off, too large
            }
        }
        changedSincePass_ = true;
    }
}

void PhysicsBody::Leave() {
    if (!inWorld_) return;
    world_->removeCollisionObject(&object_);
    inWorld_ = false;
}

}  // namespace engine
