#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

std::uint32_t LayerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << static_cast<unsigned>(layer)) : 0u;
}

// Collects the bodies whose shapes come within kContactSlop of `self`. Bullet also reports
// closest points of shapes that are apart (up to its breaking threshold), hence the test.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& self, std::vector<PhysicsBody*>& out)
        : self_(&self), out_(&out) {}

    // Only tested against query bodies when set.
    bool useLayerMask = false;
    std::uint32_t layerMask = Physics::kAllLayers;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self_) return false;
        const PhysicsBody* body = PhysicsBody::Of(object);
        if (!body || body->parked()) return false;
        // Colliders of one object are parts of one body and never touch each other.
        const PhysicsBody* selfBody = PhysicsBody::Of(self_);
        if (selfBody && &selfBody->collider().gameObject() == &body->collider().gameObject()) {
            return false;
        }
        if (useLayerMask && (LayerBit(body->collider().gameObject().layer) & layerMask) == 0)
            return false;
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > Physics::kContactSlop) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self_ ? b->getCollisionObject() : a->getCollisionObject();
        if (PhysicsBody* body = PhysicsBody::Of(other)) out_->push_back(body);
        return 0;
    }

private:
    const btCollisionObject* self_;
    std::vector<PhysicsBody*>* out_;
};

// Whether two shapes come within kContactSlop, told by Bullet's closest-point test of one pair.
class TouchTest : public btCollisionWorld::ContactResultCallback {
public:
    bool touched = false;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= Physics::kContactSlop) touched = true;
        return 0;
    }
};

// The broadphase bounds of a body in the collision world: what Bullet's AABB query tests.
const btDbvtAabbMm& BroadphaseBounds(btCollisionObject& object) {
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf->volume;
}

// Calls `f` with every body whose broadphase bounds meet the queried box.
template <typename F>
class EachInBounds : public btBroadphaseAabbCallback {
public:
    explicit EachInBounds(F& f) : f_(&f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (PhysicsBody* body =
                PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject))) {
            (*f_)(*body);
        }
        return true;
    }

private:
    F* f_;
};

// Room for twice `n` in `list` once it holds room for fewer than `n`.
template <class List>
void KeepRoom(List& list, std::size_t n) {
    if (list.capacity() < n) list.reserve(2 * n);
}

bool ByRegistration(const PhysicsBody* x, const PhysicsBody* y) {
    return x->registration() < y->registration();
}

// True while `component` is still one of `object`'s live (not destroyed) components.
bool StillAttached(const GameObject& object, const Component* component) {
    for (const auto& c : object.components()) {
        if (c.get() == component && !c->destroyed()) return true;
    }
    return false;
}

std::unique_ptr<btBroadphaseInterface> MakeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // Bodies never form cached pairs (their filter masks are empty), so the pair search a
    // moved body's bounds would start has nothing to find.
    broadphase->m_deferedcollide = true;
    return broadphase;
}

}  // namespace

Physics::Physics(World& /*world*/)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(MakeBroadphase()),
      collisionWorld_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(),
                                                         configuration_.get())) {}

Physics::~Physics() {
    for (auto& body : bodies_) {
        body->collider().physics_ = nullptr;
        body->collider().registration_ = 0;
    }
    for (auto& body : parked_)
        body->collider().parkedIn_ = nullptr;
    bodies_.clear();  // they leave the collision world, which must still exist
    parked_.clear();
}

Physics* Physics::current() {
    World* world = World::current();
    return world ? &world->Get<Physics>() : nullptr;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask) {
    Physics* physics = current();
    return physics ? physics->CollidersInSphere(centre, radius, layerMask)
                   : std::vector<Collider*>{};
}

void Physics::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                            std::uint32_t layerMask) {
    out.clear();
    if (Physics* physics = current()) physics->CollidersInSphere(centre, radius, out, layerMask);
}

void Physics::Register(Collider& collider) {
    if (collider.physics_) return;
    collider.physics_ = this;
    collider.registration_ = ++lastRegistration_;
    if (collider.parkedIn_ == this) {
        // Switched on again: its body comes back, so registering costs no allocation.
        collider.parkedIn_ = nullptr;
        auto it = std::find_if(parked_.begin(), parked_.end(), [&collider](const auto& body) {
            return &body->collider() == &collider;
        });
        if (it != parked_.end()) {
            (*it)->Unpark(collider.registration_);
            bodies_.push_back(std::move(*it));
            parked_.erase(it);
            return;
        }
    }
    bodies_.push_back(
        std::make_unique<PhysicsBody>(collider, collider.registration_, *collisionWorld_));
    KeepRoomForEveryBody();
}

void Physics::Prepare(Collider& collider) {
    if (collider.physics_ || collider.parkedIn_) return;
    // Made now, entered into the collision world and parked there: switching the collider on
    // later, in a running scene, then makes nothing.
    auto body = std::make_unique<PhysicsBody>(collider, 0, *collisionWorld_);
    body->Sync();
    body->Park();
    parked_.push_back(std::move(body));
    collider.parkedIn_ = this;
    KeepRoomForEveryBody();
}

void Physics::KeepRoomForEveryBody() {
    // A new body allocates anyway: the lists that hold at most every body are given room for
    // twice the bodies when they run short, so later bodies, parking, passes and queries find
    // the room they need without growing them in a frame.
    const std::size_t owned = bodies_.size() + parked_.size();
    KeepRoom(bodies_, owned);
    KeepRoom(parked_, owned);
    KeepRoom(changed_, owned);
    KeepRoom(triggers_, owned);
    KeepRoom(queryHits_, owned);
    // Each contact holds a body, so as many contacts as bodies is the usual most.
    KeepRoom(contacts_, owned);
    KeepRoom(now_, owned);
}

void Physics::Unregister(Collider& collider, bool park) {
    if (collider.physics_ != this) return;
    const std::uint64_t reg = collider.registration_;
    auto it = std::lower_bound(
        bodies_.begin(), bodies_.end(), reg,
        [](const auto& body, std::uint64_t r) { return body->registration() < r; });
    if (it != bodies_.end() && (*it)->registration() == reg) {
        if (park) {
            (*it)->Park();
            parked_.push_back(std::move(*it));
            collider.parkedIn_ = this;
        }
        bodies_.erase(it);
    }
    std::erase_if(contacts_, [reg](const Pair& p) { return p.a == reg || p.b == reg; });
    collider.physics_ = nullptr;
    collider.registration_ = 0;
}

void Physics::DropParked(Collider& collider) {
    collider.parkedIn_ = nullptr;
    std::erase_if(parked_,
                  [&collider](const auto& body) { return &body->collider() == &collider; });
}

PhysicsBody* Physics::BodyOf(std::uint64_t registration) const {
    auto it = std::lower_bound(
        bodies_.begin(), bodies_.end(), registration,
        [](const auto& body, std::uint64_t r) { return body->registration() < r; });
    return (it != bodies_.end() && (*it)->registration() == registration) ? it->get() : nullptr;
}

void Physics::SyncTransforms() {
    for (auto& body : bodies_)
        body->Sync();
}

std::vector<Collider*> Physics::CollidersInSphere(Vec3 centre, float radius,
                                                  std::uint32_t layerMask) {
    std::vector<Collider*> out;
    CollidersInSphere(centre, radius, out, layerMask);
    return out;
}

void Physics::CollidersInSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                                std::uint32_t layerMask) {
    out.clear();
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y) || !std::isfinite(centre.z)) {
        return;
    }
    SyncTransforms();
    btSphereShape shape(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(centre.x, centre.y, centre.z));
    probe.setWorldTransform(pose);

    std::vector<PhysicsBody*>& hits = queryHits_;
    hits.clear();
    OverlapCollector collect(probe, hits);
    collect.useLayerMask = true;
    collect.layerMask = layerMask;
    collisionWorld_->contactTest(&probe, collect);

    std::sort(hits.begin(), hits.end(), ByRegistration);
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    // The caller's kept list gets headroom too, so a query finding one more than ever before
    // does not grow it again.
    KeepRoom(out, hits.size());
    for (PhysicsBody* body : hits)
        out.push_back(&body->collider());
}

void Physics::OnPhase(Phase phase) {
    if (phase == Phase::Physics) Step();
}

void Physics::Step() {
    // Step 1, and the start of the pass: what changed, and which bodies are triggers.
    changed_.clear();
    triggers_.clear();
    for (auto& owned : bodies_) {
        PhysicsBody* body = owned.get();
        body->Sync();
        const bool changed = body->changedSincePass();
        if (changed) changed_.push_back(body);
        if (body->collider().isTrigger)
            triggers_.push_back(Trigger{body, changed || !body->triggerAtPass()});
        body->MarkPassed();
    }
    FindTriggerPairs(now_);
    Changes(now_, changes_);
    contacts_.swap(now_);
    // Callbacks may unregister colliders (which edits contacts_), never step again: the
    // list of changes stays as it is while it is sent.
    Dispatch(changes_);
}

void Physics::FindTriggerPairs(std::vector<Pair>& pairs) {
    // A trigger touches another body when the body's broadphase bounds meet the trigger's
    // shape bounds and the shapes come within kContactSlop. A pair of bodies unchanged since
    // the last pass, the trigger a trigger then too, touches as it did (contacts_ still holds
    // the pairs of that pass), so a resting trigger only tests the bodies that changed. The
    // bodies whose bounds meet the trigger's are walked in a list when it is short, and asked
    // of the broadphase otherwise: both find the same ones.
    constexpr std::size_t kWalkAtMost = 64;
    pairs.clear();
    for (const Trigger& t : triggers_) {
        PhysicsBody& self = *t.body;
        const GameObject* selfObject = &self.collider().gameObject();
        btCollisionObject& object = self.object();
        btVector3 min, max;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        const btDbvtAabbMm bounds = btDbvtAabbMm::FromMM(min, max);
        const std::uint64_t reg = self.registration();
        // `other`'s bounds meet the trigger's.
        auto consider = [&](PhysicsBody& other) {
            if (&other == &self || other.parked() || &other.collider().gameObject() == selfObject)
                return;
            const Pair pair = Ordered(reg, other.registration());
            if (!t.fresh && !other.changedAtPass()) {
                if (std::binary_search(contacts_.begin(), contacts_.end(), pair))
                    pairs.push_back(pair);
                return;
            }
            TouchTest touch;
            collisionWorld_->contactPairTest(&object, &other.object(), touch);
            if (touch.touched) pairs.push_back(pair);
        };
        auto walk = [&](PhysicsBody& other) {
            if (Intersect(BroadphaseBounds(other.object()), bounds)) consider(other);
        };
        if ((t.fresh ? bodies_.size() : changed_.size()) > kWalkAtMost) {
            EachInBounds search(consider);
            broadphase_->aabbTest(min, max, search);
        } else if (t.fresh) {
            for (auto& other : bodies_)
                walk(*other);
        } else {
            for (PhysicsBody* other : changed_)
                walk(*other);
            for (const Pair& p : contacts_) {
                if (p.a != reg && p.b != reg) continue;
                PhysicsBody* other = BodyOf(p.a == reg ? p.b : p.a);
                if (other && !other->changedAtPass()) walk(*other);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

void Physics::Changes(const std::vector<Pair>& now, std::vector<Contact>& exits) {
    exits.clear();
    std::vector<Contact>& enters = enters_;
    enters.clear();
    auto contact = [this](const Pair& p, bool enter) {
        PhysicsBody* a = BodyOf(p.a);
        PhysicsBody* b = BodyOf(p.b);
        return Contact{Ref<Collider>(a ? &a->collider() : nullptr),
                       Ref<Collider>(b ? &b->collider() : nullptr), p, enter};
    };
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < now.size()) {
        if (j == now.size() || (i < contacts_.size() && contacts_[i] < now[j])) {
            exits.push_back(contact(contacts_[i++], false));
        } else if (i == contacts_.size() || now[j] < contacts_[i]) {
            enters.push_back(contact(now[j++], true));
        } else {
            ++i;
            ++j;
        }
    }
    exits.insert(exits.end(), enters.begin(), enters.end());
    enters.clear();
}

void Physics::Dispatch(const std::vector<Contact>& contacts) {
    // An earlier callback may have unregistered (or freed) either collider: the pair is
    // forgotten then, and what is left of its contact is not sent.
    auto stillRegistered = [](const Contact& c) {
        const Collider* a = c.first.get();
        const Collider* b = c.second.get();
        return a && b && a->registration_ == c.pair.a && b->registration_ == c.pair.b;
    };
    for (const Contact& c : contacts) {
        if (!stillRegistered(c)) continue;
        Deliver(c.first, c.second, c.enter);
        if (!stillRegistered(c)) continue;
        Deliver(c.second, c.first, c.enter);
    }
}

void Physics::Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, bool enter) {
    Collider* self = receiver.get();
    if (!self) return;
    Ref<GameObject> object(&self->gameObject());
    // This delivery's receivers go after any of a delivery still running, and are read by
    // index: a callback may add to the list (and move it).
    const std::size_t first = receivers_.size();
    for (const auto& component : object->components()) {
        if (!component->destroyed()) receivers_.emplace_back(component.get());
    }
    const std::size_t end = receivers_.size();
    for (std::size_t i = first; i < end; ++i) {
        Component* component = receivers_[i].get();
        Collider* with = other.get();
        GameObject* owner = object.get();
        if (!owner || !with) break;
        if (!component || !owner->activeInHierarchy() || !StillAttached(*owner, component))
            continue;
        if (enter) {
            component->OnTriggerEnter(*with);
        } else {
            component->OnTriggerExit(*with);
        }
    }
    receivers_.erase(receivers_.begin() + static_cast<std::ptrdiff_t>(first), receivers_.end());
}

}  // namespace engine
