// The world owns every GameObject, its templates and its services, and runs the frame in the
// order written in engine/core/FrameOrder.h. Nothing of one world is seen by another.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/RoutineRunner.h"

namespace engine {

class World;

// Templates ("prefabs"): functions that build an object tree and return its root.
using TemplateFn = std::function<GameObject*(World&)>;

// A per-world engine system, created on first use by World::Get<S>(). Every service class
// names its place in the frame with `static constexpr ServiceOrder kOrder`; the world runs
// the phases of its services in that order, not in the order they were made.
class Service {
public:
    virtual ~Service() = default;
    virtual void OnPhase(Phase /*phase*/) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The newest world still alive; game code reaches its world through this.
    static World* current();

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Registers (or replaces) the template `name` of this world. Templates outlive Clear().
    void RegisterTemplate(std::string name, TemplateFn build);
    bool HasTemplate(std::string_view name) const;
    // Builds the registered template `name` at a world pose under `parent` (or at the root).
    // Awake and OnEnable of the whole new tree run after it is complete.
    GameObject* Instantiate(std::string_view name, Vec3 position = Vec3(0.0f),
                            Quat rotation = Identity(), Transform* parent = nullptr);
    // Builds the registered template `name` as its builder left it (its own local pose),
    // under `parent` (or at the root). Null, with an error line, for an unknown name.
    GameObject* InstantiateAsBuilt(std::string_view name, Transform* parent = nullptr);
    // Inactive at once (OnDisable, routines stopped); OnDestroy and freeing at the end of
    // the frame. Destroying a destroyed object does nothing.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Frees every object now (scene change). Services are kept.
    void Clear();

    // One frame of `realDelta` seconds of real time; game time advances by realDelta×timeScale.
    void Step(float realDelta);

    // While a scope lives, new components wait for Awake/OnEnable until the scope ends, so a
    // tree is complete before its first hook runs.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    template <class S>
    S& Get() {
        const std::size_t slot = ServiceSlot<S>();
        if (slot < services_.size() && services_[slot]) return static_cast<S&>(*services_[slot]);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        // Made after the service: its constructor may have made others.
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = &ref;
        AddService(S::kOrder, std::move(owned));
        return ref;
    }
    template <class S>
    S* Find() const {
        const std::size_t slot = ServiceSlot<S>();
        return slot < services_.size() ? static_cast<S*>(services_[slot]) : nullptr;
    }

    RoutineRunner& routines() { return routines_; }
    // First active object of that name, in creation order.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> Roots() const;
    // The same into `out` (cleared first), which keeps its capacity.
    void Roots(std::vector<GameObject*>& out) const;
    // Changes whenever an object or a component is created or freed, or an object is moved
    // in the tree (a new parent or place among its siblings): what was found by walking the
    // tree is still where it was, in the same order, while this stays the same.
    std::uint64_t treeVersion() const { return treeVersion_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    int componentCount() const;
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    bool inFrame() const { return inFrame_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(Component* c);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void AddService(ServiceOrder order, std::unique_ptr<Service> service);
    void RunPhase(Phase phase);
    void ProcessDestroys();
    void FreeObject(GameObject* object);
    void CompactRegistry();
    // Takes a freed component out of the registry and the update lists.
    void Unlist(Component* c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> registry_;  // creation order; null slots until compacted
    // The registry without the components whose class has no Update (or LateUpdate), in the
    // same order; null slots until compacted.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    bool updatersHaveHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;  // the starts being run
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    struct PlacedService {
        ServiceOrder order;
        std::unique_ptr<Service> service;
    };
    std::map<std::string, TemplateFn, std::less<>> templates_;
    // Snapshots of GameObject::SetActive's walks, nested ones stacked above outer ones.
    std::vector<Ref<GameObject>> refreshObjects_;
    std::vector<Ref<Component>> refreshComponents_;
    // The walks of Destroy and of freeing objects, and the destroys being done, kept from
    // frame to frame; nested ones stacked above outer ones.
    std::vector<GameObject*> walkNodes_;
    std::vector<Ref<GameObject>> walkRefs_;
    std::vector<Ref<Component>> destroyingComponents_;
    std::vector<Ref<GameObject>> destroyingRoots_;
    static constexpr std::size_t kWalkReserve = 256;
    // A small number for each service type, the same in every world: its place in
    // services_, so that reaching a service is an index, not a lookup by type.
    static std::size_t NextServiceSlot();
    template <class S>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }

    std::vector<Service*> services_;           // by slot; null where not made
    std::vector<PlacedService> serviceOrder_;  // by ServiceOrder
    RoutineRunner routines_;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    long long frame_ = 0;
    std::uint64_t treeVersion_ = 0;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    bool registryHasHoles_ = false;
};

// The same operations on the current world, for game code (false or null without one).
bool HasTemplate(std::string_view name);
GameObject* Instantiate(std::string_view name, Vec3 position = Vec3(0.0f),
                        Quat rotation = Identity(), Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
