#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem* EventSystem::current() {
    World* world = World::current();
    return world ? &world->Get<EventSystem>() : nullptr;
}

void EventSystem::Register(Canvas* canvas) {
    Unregister(canvas);
    canvases_.emplace_back(canvas);
}

void EventSystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

void EventSystem::OnPhase(Phase phase) {
    if (phase != Phase::Input) return;
    // The input service has read this frame already: its place in the phase comes first.
    const InputService* input = world_.Find<InputService>();
    if (!input) return;
    // Handlers may add or remove canvases and edges are few: copy both.
    const std::vector<PointerEdge> edges = input->pointerEdges();
    for (const PointerEdge& e : edges) {
        if (e.down)
            PointerDown(e.position);
        else
            PointerUp(e.position, e.canceled);
    }
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& results) {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& c : canvases_) {
        if (c && c->isActiveAndEnabled()) canvases.push_back(c.get());
    }
    // Later-enabled canvases lie over earlier ones of the same order.
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    for (Canvas* c : canvases) {
        c->Refresh();
        if (const auto* raycaster = c->GetComponent<GraphicRaycaster>())
            raycaster->Raycast(screen, results);
    }
}

bool EventSystem::IsPointerOverGameObject() {
    hits_.clear();
    RaycastAll(world_.Get<InputService>().pointerPosition(), hits_);
    return !hits_.empty();
}

Selectable* EventSystem::TapTargetOf(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

void EventSystem::PointerDown(Vec2 position) {
    ReleasePress();
    hits_.clear();
    RaycastAll(position, hits_);
    if (hits_.empty()) return;
    Selectable* target = TapTargetOf(hits_.front().gameObject);
    if (!target) return;
    pressed_ = target;
    if (target->IsInteractable()) target->SetPressed(true);
}

void EventSystem::PointerUp(Vec2 position, bool canceled) {
    Selectable* pressed = pressed_.get();
    ReleasePress();
    if (!pressed || canceled) return;
    hits_.clear();
    RaycastAll(position, hits_);
    if (hits_.empty() || TapTargetOf(hits_.front().gameObject) != pressed) return;
    pressed->OnPointerClick();
}

void EventSystem::ReleasePress() {
    if (Selectable* s = pressed_.get()) s->SetPressed(false);
    pressed_.reset();
}

}  // namespace engine
