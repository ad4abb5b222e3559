// A behaviour attached to a GameObject. The world calls its hooks in the frame order:
// Awake once (when its object is first active), OnEnable/OnDisable as it becomes live or
// not, Start once before its first Update, Update, LateUpdate, OnDestroy once at the end of
// the frame of its destruction (only if it was awoken).
//
// How the parts of a game reach each other: a component of which a scene has one publishes
// itself in a static `instance`, set in Awake and cleared in OnDestroy only while it is
// still this one. Callers call it directly through `instance` and check for null where the
// callee may be absent. Interfaces stand only at the true boundaries: the publisher SDK,
// the platform, the store and the clock.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

class Component;

namespace detail {

// Components are told apart by a dense number per exact class, given out the first time an
// object gets a component of that class, and each query type T keeps a table of what
// dynamic_cast answered for each number: a complete object of one class always holds its T
// part at the same offset (or none), so one cast per pair of classes answers every later
// query. Classes past the table's end fall back to dynamic_cast.
int NextComponentTypeId();
template <class T>
int ComponentTypeId() {
    static const int id = NextComponentTypeId();
    return id;
}
inline constexpr int kCastTableSize = 512;
// Per entry: 0 not asked yet, 1 not a T, else 4 × (offset of the T part in bytes) + 2.
template <class T>
struct CastTable {
    static inline std::int32_t entries[kCastTableSize] = {};
};

}  // namespace detail

// `dynamic_cast<T*>(c)` for a live component, with the same answer, mostly without the cast.
template <class T>
T* ComponentCast(Component* c);

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Destroyed (it is freed at the end of the frame).
    bool destroyed() const { return destroyed_; }
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing and tell the world so: it calls them only once for a
    // class that does not override them. An override must not call them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // A named animation event of this object's animator ("PopMines", "Go").
    virtual void OnAnimationEvent(std::string_view /*name*/) {}

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend T* ComponentCast(Component* c);

    GameObject* gameObject_ = nullptr;
    int typeId_ = -1;  // of its exact class (see detail::ComponentTypeId), or -1: unknown
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    int registryIndex_ = -1;
    int updateIndex_ = -1;      // in the world's list of components to update, or -1
    int lateUpdateIndex_ = -1;  // in its list of components to late-update, or -1
};

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const int id = c->typeId_;
        if (id < 0 || id >= detail::kCastTableSize) return dynamic_cast<T*>(c);
        std::int32_t& entry = detail::CastTable<std::remove_cv_t<T>>::entries[id];
        if (entry == 0) {
            T* t = dynamic_cast<T*>(c);
            const auto offset =
                t ? reinterpret_cast<const char*>(t) - reinterpret_cast<char*>(c) : 0;
            entry = t ? static_cast<std::int32_t>(offset * 4 + 2) : 1;
            return t;
        }
        if (entry == 1) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (entry - 2) / 4);
    }
}

}  // namespace engine
