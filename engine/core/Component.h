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

#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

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

    GameObject* gameObject_ = nullptr;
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

}  // namespace engine
