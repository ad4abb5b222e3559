// A world's collision service (World::Get<Physics>()), run in the physics phase of every
// frame, after animation and before LateUpdate. Colliders register while they are enabled
// on an active object, in registration order; every frame the service
//   1. moves each collider's shape to its transform (position, rotation, lossy scale, and
//      any change of the shape's fields),
//   2. finds every overlapping pair in which at least one collider is a trigger (two
//      colliders of the same object never make a pair),
//   3. then, with detection finished, sends OnTriggerExit for the pairs that stopped
//      overlapping since the last frame and OnTriggerEnter for the pairs that started, each
//      once per change, exits first, each list ordered by the registration of the pair's
//      colliders.
// A contact goes to every component of both objects (disabled ones too, so a contact can
// switch a component on), each told the other collider; components of an object that is no
// longer active, or that were destroyed, are skipped. A collider that is disabled,
// deactivated or destroyed sends no exit: its pairs are forgotten, and pending contacts of
// this frame that involve it are dropped, also the half of a contact its own object has not
// been told yet. Registering it again inside a trigger makes a fresh enter.
//
// A collider's Bullet body is made when the collider is first registered, or when it wakes
// switched off, and is kept while the collider is switched off (no query or contact sees it)
// until the collider is destroyed: switching colliders on and off allocates nothing.
//
// Shapes touch when they are closer than kContactSlop; touching counts as overlapping.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionWorld;

namespace engine {

class Collider;
class PhysicsBody;

class Physics : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Physics;

    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kContactSlop = 1e-4f;  // metres

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The service of World::current() (created on first use), or null without a world.
    static Physics* current();
    // CollidersInSphere on the current world; empty without a world.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius,
                                                std::uint32_t layerMask = kAllLayers);
    // The same into `out` (emptied first): a caller that keeps its list allocates nothing
    // once the list has grown to its size.
    static void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                              std::uint32_t layerMask = kAllLayers);

    // Every registered collider, trigger or not, whose shape overlaps the sphere (an exact
    // shape test) and whose object's layer bit is in `layerMask`, in registration order.
    // Objects on a layer outside 0–31 match no mask. Syncs first, so colliders moved
    // earlier in the frame are seen where they are now. A negative or non-finite radius
    // finds nothing. The pointers stay valid until the end of the frame.
    std::vector<Collider*> CollidersInSphere(Vec3 centre, float radius,
                                             std::uint32_t layerMask = kAllLayers);
    void CollidersInSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                           std::uint32_t layerMask = kAllLayers);
    // Step 1 above; queries call it themselves.
    void SyncTransforms();
    // Steps 1–3 above; the world calls this in its physics phase.
    void Step();
    void OnPhase(Phase phase) override;

    int colliderCount() const { return static_cast<int>(bodies_.size()); }
    // Bodies kept for colliders that are switched off (or not yet on), until they are destroyed.
    int parkedCount() const { return static_cast<int>(parked_.size()); }

private:
    friend class Collider;

    // Registrations of two overlapping colliders, a < b.
    struct Pair {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        auto operator<=>(const Pair&) const = default;
    };
    static Pair Ordered(std::uint64_t x, std::uint64_t y) {
        return x < y ? Pair{x, y} : Pair{y, x};
    }
    struct Contact {
        Ref<Collider> first;
        Ref<Collider> second;
        Pair pair;
        bool enter = false;
    };

    void Register(Collider& collider);
    // Makes the parked body of a collider that wakes switched off, so that its first Register
    // finds it like a collider switched off after it had been on.
    void Prepare(Collider& collider);
    void KeepRoomForEveryBody();
    // `park`: the collider is only switched off; its body is kept for its next Register.
    void Unregister(Collider& collider, bool park = false);
    // Forgets the parked body of a collider that is going away.
    void DropParked(Collider& collider);
    PhysicsBody* BodyOf(std::uint64_t registration) const;
    // Step 2, on the lists the step made of the bodies that changed and of the triggers.
    void FindTriggerPairs(std::vector<Pair>& pairs);
    // Exits, then enters, into `changes`.
    void Changes(const std::vector<Pair>& now, std::vector<Contact>& changes);
    void Dispatch(const std::vector<Contact>& contacts);
    void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, bool enter);

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btCollisionWorld> collisionWorld_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // ascending registration
    std::vector<std::unique_ptr<PhysicsBody>> parked_;  // of switched-off colliders
    std::vector<Pair> contacts_;                        // sorted; overlapping at the last step
    std::uint64_t lastRegistration_ = 0;
    // Kept between frames for their capacity: a step allocates nothing once they have grown.
    std::vector<Pair> now_;
    std::vector<Contact> changes_;
    std::vector<Contact> enters_;
    // A step's pair search: the bodies that changed since the last pass, and the triggers,
    // fresh when changed or no trigger at the last pass (then tested against every body).
    struct Trigger {
        PhysicsBody* body;
        bool fresh;
    };
    std::vector<PhysicsBody*> changed_;
    std::vector<Trigger> triggers_;
    std::vector<PhysicsBody*> queryHits_;
    // The components a contact is sent to, reused from delivery to delivery.
    std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
