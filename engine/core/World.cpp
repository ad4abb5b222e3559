#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<World*>& WorldStack() {
    static std::vector<World*> stack;
    return stack;
}

// The list an update loop of some world is walking, and where it is: an entry put in at or
// before that place moves the loop on by one, so that nothing runs twice or is skipped.
struct UpdateLoop {
    const std::vector<Component*>* list = nullptr;
    std::size_t at = 0;
};
UpdateLoop& RunningLoop() {
    static UpdateLoop loop;
    return loop;
}

// The subtree of `root` in hierarchy order (parents first), put after what `out` holds.
template <class List>
void PreOrder(Transform& root, List& out) {
    out.emplace_back(&root.gameObject());
    for (Transform* c : root.children())
        PreOrder(*c, out);
}
// The same with children before their parent.
template <class List>
void PostOrder(Transform& root, List& out) {
    for (Transform* c : root.children())
        PostOrder(*c, out);
    out.emplace_back(&root.gameObject());
}
}  // namespace

// ---- GameObject ---------------------------------------------------------------------

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteStateChange();
    RefreshHierarchy();
}

void GameObject::NoteStateChange() {
    static std::uint64_t changes = 0;
    const std::uint64_t version = ++changes;
    for (Transform* t = &transform_; t; t = t->parent())
        t->gameObject().stateVersion_ = version;
}

void GameObject::OnParentChanged() {
    RefreshHierarchy();
}

void GameObject::RefreshHierarchy() {
    // The subtree and then each object's components are snapshotted on the world's shared
    // stacks, above what an outer refresh left there (hooks may switch objects again): read
    // by index, since a nested refresh may grow them, and cut back when done.
    std::vector<Ref<GameObject>>& refs = world_->refreshObjects_;
    const std::size_t firstNode = refs.size();
    PreOrder(transform_, refs);
    const std::size_t endNode = refs.size();
    for (std::size_t i = firstNode; i < endNode; ++i) {
        GameObject* n = refs[i].get();
        if (!n) continue;
        const Transform* p = n->transform_.parent();
        const bool want =
            n->activeSelf_ && !n->destroyed_ && (p ? p->gameObject().activeInHierarchy_ : true);
        if (want == n->activeInHierarchy_) continue;
        n->activeInHierarchy_ = want;
        if (n->world_->tearingDown_) continue;
        // Hooks may add components: walk by index over a snapshot of refs.
        std::vector<Ref<Component>>& comps = n->world_->refreshComponents_;
        const std::size_t firstComp = comps.size();
        for (auto& c : n->components_)
            comps.emplace_back(c.get());
        const std::size_t endComp = comps.size();
        for (std::size_t k = firstComp; k < endComp; ++k) {
            Component* c = comps[k].get();
            if (!c || n->activeInHierarchy_ != want) continue;
            if (want) {
                n->world_->Activate(c);
            } else {
                n->world_->Deactivate(c);
                n->world_->routines_.StopAll(c);
            }
        }
        comps.resize(firstComp);
    }
    refs.resize(firstNode);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    transform_.NoteTreeChange();
    world_->Register(c);
    if (world_->buildDepth_ > 0) {
        world_->pendingAwake_.emplace_back(c);
    } else if (activeInHierarchy_) {
        world_->Activate(c);
    }
}

// ---- Component ----------------------------------------------------------------------

int detail::NextComponentTypeId() {
    static int next = 0;
    return next++;
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->NoteStateChange();
    if (destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        gameObject_->world().Activate(this);
    else
        gameObject_->world().Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name +
                   "' is inactive!");
        return {};
    }
    return gameObject_->world().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    gameObject_->world().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    gameObject_->world().routines().StopAll(this);
}

// ---- World --------------------------------------------------------------------------

World::World() {
    Time::Reset();
    WorldStack().push_back(this);
    SetCurrentRunner(&routines_);
    // Room for the destroys of a frame and the subtrees they walk, so that a game destroying
    // what it made does not grow these lists while it plays.
    for (auto* list : {&pendingDestroy_, &destroyingRoots_, &walkRefs_, &refreshObjects_})
        list->reserve(kWalkReserve);
    for (auto* list : {&pendingComponentDestroy_, &destroyingComponents_, &refreshComponents_})
        list->reserve(kWalkReserve);
    walkNodes_.reserve(kWalkReserve);
}

World::~World() {
    tearingDown_ = true;
    for (Component* c : registry_) {
        if (c && c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (c && c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
    }
    for (Component* c : registry_) {
        if (c) routines_.StopAll(c);
    }
    objects_.clear();
    registry_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    serviceOrder_.clear();
    services_.clear();
    auto& stack = WorldStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    SetCurrentRunner(stack.empty() ? nullptr : &stack.back()->routines_);
}

std::size_t World::NextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

World* World::current() {
    auto& stack = WorldStack();
    return stack.empty() ? nullptr : stack.back();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    go->slot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    go->transform().NoteTreeChange();
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void World::RegisterTemplate(std::string name, TemplateFn build) {
    templates_[std::move(name)] = std::move(build);
}

bool World::HasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

GameObject* World::InstantiateAsBuilt(std::string_view name, Transform* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("Instantiate: no template named \"" + std::string(name) + "\"");
        return nullptr;
    }
    BuildScope scope(*this);
    GameObject* root = it->second(*this);
    if (root && parent) root->transform().SetParent(parent, false);
    return root;
}

GameObject* World::Instantiate(std::string_view name, Vec3 position, Quat rotation,
                               Transform* parent) {
    BuildScope scope(*this);
    GameObject* root = InstantiateAsBuilt(name, parent);
    if (!root) return nullptr;
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    return root;
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    // By index: Awake may build more objects, which queue behind.
    for (std::size_t i = 0; i < world_.pendingAwake_.size(); ++i) {
        Component* c = world_.pendingAwake_[i].get();
        if (c && !c->destroyed_ && c->gameObject().activeInHierarchy()) world_.Activate(c);
    }
    world_.pendingAwake_.clear();
}

void World::Register(Component* c) {
    c->registryIndex_ = static_cast<int>(registry_.size());
    registry_.push_back(c);
    // Listed for updates once live.
    c->updateIndex_ = -1;
    c->lateUpdateIndex_ = -1;
}

void World::Unlist(Component* c) {
    registry_[static_cast<std::size_t>(c->registryIndex_)] = nullptr;
    registryHasHoles_ = true;
    if (c->updateIndex_ >= 0) updaters_[static_cast<std::size_t>(c->updateIndex_)] = nullptr;
    if (c->lateUpdateIndex_ >= 0)
        lateUpdaters_[static_cast<std::size_t>(c->lateUpdateIndex_)] = nullptr;
    updatersHaveHoles_ = true;
}

void World::Activate(Component* c) {
    if (c->destroyed_ || tearingDown_) return;
    if (!c->awoken_) {
        if (buildDepth_ > 0) {
            // Still under construction: the scope's end wakes it.
            if (std::none_of(pendingAwake_.begin(), pendingAwake_.end(),
                             [c](const Ref<Component>& r) { return r.get() == c; })) {
                pendingAwake_.emplace_back(c);
            }
            return;
        }
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && !c->live_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) {
        c->live_ = true;
        // Into the update lists at its place in registry order; entries after it are
        // renumbered.
        auto list = [this, c](std::vector<Component*>& list, int Component::*index) {
            std::size_t at = list.size();
            // The listed entries keep registry order around the holes: past the last one
            // (the usual case, a new component) it goes at the end without a search.
            std::size_t last = list.size();
            while (last > 0 && !list[last - 1])
                --last;
            if (last == 0 || list[last - 1]->registryIndex_ < c->registryIndex_) {
                at = list.size();
            } else if (updatersHaveHoles_) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (list[i] && list[i]->registryIndex_ > c->registryIndex_) {
                        at = i;
                        break;
                    }
                }
            } else {
                at = static_cast<std::size_t>(
                    std::upper_bound(list.begin(), list.end(), c,
                                     [](const Component* a, const Component* b) {
                                         return a->registryIndex_ < b->registryIndex_;
                                     }) -
                    list.begin());
            }
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), c);
            for (std::size_t i = at; i < list.size(); ++i) {
                if (list[i]) list[i]->*index = static_cast<int>(i);
            }
            UpdateLoop& loop = RunningLoop();
            if (loop.list == &list && at <= loop.at) ++loop.at;
        };
        if (!c->noUpdate_ && c->updateIndex_ < 0) list(updaters_, &Component::updateIndex_);
        if (!c->noLateUpdate_ && c->lateUpdateIndex_ < 0)
            list(lateUpdaters_, &Component::lateUpdateIndex_);
        c->OnEnable();
        if (!c->started_) QueueStart(c);
    }
}

void World::Deactivate(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    // It leaves the update lists at the next compaction.
    updatersHaveHoles_ = true;
    c->OnDisable();
}

void World::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void World::RunStarts() {
    while (!startQueue_.empty()) {
        // Swapped with a kept buffer, so that both keep their capacity.
        std::vector<Ref<Component>>& batch = startBatch_;
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->live_ && !c->started_) {
                c->started_ = true;
                c->Start();
            }
        }
        batch.clear();
    }
}

void World::AddService(ServiceOrder order, std::unique_ptr<Service> service) {
    auto at = std::upper_bound(
        serviceOrder_.begin(), serviceOrder_.end(), order,
        [](ServiceOrder o, const PlacedService& placed) { return o < placed.order; });
    serviceOrder_.insert(at, PlacedService{order, std::move(service)});
}

void World::RunPhase(Phase phase) {
    // By place, not by index: a service made during the phase (a tap that starts the first
    // web request, say) joins it when its place is still to come, and none runs twice.
    // Only the places of this phase are visited.
    const ServiceRange range = ServicesOf(phase);
    std::size_t at = static_cast<std::size_t>(
        std::lower_bound(
            serviceOrder_.begin(), serviceOrder_.end(), range.first,
            [](const PlacedService& placed, ServiceOrder o) { return placed.order < o; }) -
        serviceOrder_.begin());
    while (at < serviceOrder_.size() && serviceOrder_[at].order <= range.last) {
        const ServiceOrder order = serviceOrder_[at].order;
        const std::size_t services = serviceOrder_.size();
        serviceOrder_[at].service->OnPhase(phase);
        // Services are only ever added: with none new, those up to here are still in place,
        // and the next one is usually the first of a later place.
        if (serviceOrder_.size() == services &&
            (at + 1 == services || order < serviceOrder_[at + 1].order)) {
            ++at;
            continue;
        }
        const auto from = serviceOrder_.size() == services
                              ? serviceOrder_.begin() + static_cast<std::ptrdiff_t>(at + 1)
                              : serviceOrder_.begin();
        at = static_cast<std::size_t>(
            std::upper_bound(
                from, serviceOrder_.end(), order,
                [](ServiceOrder o, const PlacedService& placed) { return o < placed.order; }) -
            serviceOrder_.begin());
    }
}

void World::Step(float realDelta) {
    inFrame_ = true;
    SetCurrentRunner(&routines_);
    ++frame_;
    Time::unscaledDeltaTime = realDelta;
    Time::deltaTime = realDelta * Time::timeScale;
    gameTime_ += static_cast<double>(Time::deltaTime);
    realTime_ += static_cast<double>(realDelta);
    Time::time = static_cast<float>(gameTime_);
    Time::unscaledTime = static_cast<float>(realTime_);
    Time::realtimeSinceStartup = realTime_;
    Time::frameCount = static_cast<int>(frame_);
    routines_.BeginFrame(frame_, gameTime_, realTime_);

    RunPhase(Phase::Input);
    RunStarts();
    // A component whose class has no Update tells so on its first call; it leaves the list
    // at the next compaction.
    // The lists hold the live components (and, until the next compaction, those that
    // stopped being live), in registry order.
    UpdateLoop& loop = RunningLoop();
    const UpdateLoop outer = loop;
    loop.list = &updaters_;
    for (loop.at = 0; loop.at < updaters_.size(); ++loop.at) {
        Component* c = updaters_[loop.at];
        if (!c || !c->live_ || !c->started_ || c->noUpdate_) continue;
        c->Update();
        if (c->noUpdate_) updatersHaveHoles_ = true;
    }
    loop = outer;
    routines_.Step();
    RunPhase(Phase::Tweens);
    RunPhase(Phase::Animation);
    RunPhase(Phase::Physics);
    loop.list = &lateUpdaters_;
    for (loop.at = 0; loop.at < lateUpdaters_.size(); ++loop.at) {
        Component* c = lateUpdaters_[loop.at];
        if (!c || !c->live_ || !c->started_ || c->noLateUpdate_) continue;
        c->LateUpdate();
        if (c->noLateUpdate_) updatersHaveHoles_ = true;
    }
    loop = outer;
    routines_.StepEndOfFrame();
    ProcessDestroys();
    inFrame_ = false;
    RunPhase(Phase::Camera);
    RunPhase(Phase::Render);
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || tearingDown_) return;
    object->NoteStateChange();
    // The walks of this and of freeing stack on kept lists (a hook may destroy more while
    // an outer walk is read): read by index and cut back when done.
    const std::size_t first = walkNodes_.size();
    PreOrder(object->transform(), walkNodes_);
    for (std::size_t i = first; i < walkNodes_.size(); ++i)
        walkNodes_[i]->destroyed_ = true;
    walkNodes_.resize(first);
    object->RefreshHierarchy();
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_ || tearingDown_) return;
    c->gameObject_->NoteStateChange();
    Deactivate(c);
    c->destroyed_ = true;
    routines_.StopAll(c);
    pendingComponentDestroy_.emplace_back(c);
}

namespace {

// Moves everything of `from` onto the end of `onto`, leaving `from` empty with its room
// kept; gives where the moved part starts.
template <class T>
std::size_t MoveOnto(std::vector<T>& from, std::vector<T>& onto) {
    const std::size_t first = onto.size();
    for (T& item : from)
        onto.push_back(std::move(item));
    from.clear();
    return first;
}

}  // namespace

void World::ProcessDestroys() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Taken off the pending lists onto kept ones, above what an outer call left there.
        const std::size_t firstComp = MoveOnto(pendingComponentDestroy_, destroyingComponents_);
        const std::size_t endComp = destroyingComponents_.size();
        for (std::size_t k = firstComp; k < endComp; ++k) {
            Component* c = destroyingComponents_[k].get();
            if (!c) continue;
            if (c->awoken_) c->OnDestroy();
            routines_.StopAll(c);
            GameObject* owner = c->gameObject_;
            auto& list = owner->components_;
            Unlist(c);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [c](const auto& p) { return p.get() == c; }),
                       list.end());
            owner->transform_.NoteTreeChange();
        }
        destroyingComponents_.resize(firstComp);
        const std::size_t firstRoot = MoveOnto(pendingDestroy_, destroyingRoots_);
        const std::size_t endRoot = destroyingRoots_.size();
        for (std::size_t k = firstRoot; k < endRoot; ++k) {
            GameObject* root = destroyingRoots_[k].get();
            if (root) FreeObject(root);
        }
        destroyingRoots_.resize(firstRoot);
    }
    CompactRegistry();
}

void World::FreeObject(GameObject* root) {
    const std::size_t firstRef = walkRefs_.size();
    PostOrder(root->transform(), walkRefs_);
    const std::size_t endRef = walkRefs_.size();
    for (std::size_t r = firstRef; r < endRef; ++r) {
        GameObject* n = walkRefs_[r].get();
        if (!n) continue;
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            routines_.StopAll(c);
        }
    }
    walkRefs_.resize(firstRef);
    root->transform().SetParent(nullptr, false);
    const std::size_t firstNode = walkNodes_.size();
    PostOrder(root->transform(), walkNodes_);
    const std::size_t endNode = walkNodes_.size();
    for (std::size_t k = firstNode; k < endNode; ++k) {
        GameObject* n = walkNodes_[k];
        for (auto& c : n->components_)
            Unlist(c.get());
        // Detach children first so the transform tree never points at freed memory.
        n->transform_.children_.clear();
        const int slot = n->slot_;
        std::unique_ptr<GameObject> owned = std::move(objects_[static_cast<std::size_t>(slot)]);
        if (static_cast<std::size_t>(slot) != objects_.size() - 1) {
            objects_[static_cast<std::size_t>(slot)] = std::move(objects_.back());
            objects_[static_cast<std::size_t>(slot)]->slot_ = slot;
        }
        objects_.pop_back();
        owned.reset();
        ++treeVersion_;
    }
    walkNodes_.resize(firstNode);
}

void World::CompactRegistry() {
    if (updatersHaveHoles_) {
        updatersHaveHoles_ = false;
        std::size_t w = 0;
        for (Component* c : updaters_) {
            if (!c) continue;
            if (c->noUpdate_ || !c->live_) {
                c->updateIndex_ = -1;
                continue;
            }
            c->updateIndex_ = static_cast<int>(w);
            updaters_[w++] = c;
        }
        updaters_.resize(w);
        w = 0;
        for (Component* c : lateUpdaters_) {
            if (!c) continue;
            if (c->noLateUpdate_ || !c->live_) {
                c->lateUpdateIndex_ = -1;
                continue;
            }
            c->lateUpdateIndex_ = static_cast<int>(w);
            lateUpdaters_[w++] = c;
        }
        lateUpdaters_.resize(w);
    }
    if (!registryHasHoles_) return;
    registryHasHoles_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < registry_.size(); ++r) {
        if (!registry_[r]) continue;
        registry_[r]->registryIndex_ = static_cast<int>(w);
        registry_[w++] = registry_[r];
    }
    registry_.resize(w);
}

void World::Clear() {
    for (auto& root : Roots())
        Destroy(root);
    ProcessDestroys();
    startQueue_.clear();
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && o->name == name) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    Roots(roots);
    return roots;
}

void World::Roots(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_) {
        if (!o->transform_.parent()) out.push_back(o.get());
    }
}

int World::componentCount() const {
    int n = 0;
    for (const Component* c : registry_)
        n += c ? 1 : 0;
    return n;
}

// ---- templates and free functions ------------------------------------------------------

bool HasTemplate(std::string_view name) {
    const World* w = World::current();
    return w && w->HasTemplate(name);
}

GameObject* Instantiate(std::string_view name, Vec3 position, Quat rotation, Transform* parent) {
    World* w = World::current();
    return w ? w->Instantiate(name, position, rotation, parent) : nullptr;
}

void Destroy(GameObject* object) {
    if (object) object->world().Destroy(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().world().Destroy(component);
}

}  // namespace engine
