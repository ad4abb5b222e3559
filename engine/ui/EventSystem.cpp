/*
 * Turns the frame's pointer edges into presses and taps, and finds the graphics under a point.
 * Canvases are kept in the order they were enabled; a raycast copies the enabled ones into a
 * scratch list, sorts it and lets each raycaster append its hits, so the first hit is the
 * top-most. The selectable found on a down edge is held until the next edge, so a tap may span
 * several frames.
 */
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
    // Removing it first keeps a canvas listed once and moves one that registers again to the end,
    // where it counts as the latest.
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
    edges_.assign(input->pointerEdges().begin(), input->pointerEdges().end());
    for (const PointerEdge& e : edges_) {
        if (e.down)
            PointerDown(e.position);
        else
            PointerUp(e.position, e.canceled);
    }
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& results) {
    std::vector<Canvas*>& canvases = order_;
    canvases.clear();
    for (const Ref<Canvas>& c : canvases_) {
        if (c && c->isActiveAndEnabled()) canvases.push_back(c.get());
    }
    // Later-enabled canvases lie over earlier ones of the same order. The canvases are few:
    // a stable insertion sort, higher order first, which needs no buffer.
    std::reverse(canvases.begin(), canvases.end());
    // Enabled as A (order 0), B (1), C (0), the list is reversed to C, B, A and sorted to B, C, A:
    // the strict comparison keeps C over A.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder < canvases[j]->sortingOrder;
             --j)
            std::swap(canvases[j - 1], canvases[j]);
    }
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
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
        for (const auto& component : t->gameObject().components()) {
            auto* s = ComponentCast<Selectable>(component.get());
            // A disabled selectable is passed over and the walk goes on upwards, but one that is
            // merely not interactable is returned and so keeps the tap from those above it.
            if (s && !s->destroyed() && s->isActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

void EventSystem::PointerDown(Vec2 position) {
    // Two down edges may come without an up between them: the earlier press must not stay pressed.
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
    // The press ends before the click handler runs, and also when there is no tap; the pointer is
    // taken first because this clears it.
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
