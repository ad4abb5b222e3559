// Sends pointer taps to widgets. Every frame in Phase::Input, after the input service has
// read the frame, each edge of the pointer is handled in order: going down on a widget
// presses the nearest selectable at or above the top-most widget there; going up over the
// same selectable taps it (OnPointerClick). Going up elsewhere, or by a cancel, releases the
// press without a tap. Taps therefore run before the Update of components.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

class Canvas;
class Selectable;

class EventSystem : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Events;

    explicit EventSystem(World& world);

    // The event system of the current world (created on first use), or null without a world.
    static EventSystem* current();

    void OnPhase(Phase phase) override;

    // Every widget that catches taps under a screen point, over all enabled canvases: higher
    // sorting order first, then top-most first.
    void RaycastAll(Vec2 screen, std::vector<RaycastResult>& results);
    // Whether a widget that catches taps lies under the pointer.
    bool IsPointerOverGameObject();

    // The selectable that would take a tap on `object`, or null.
    static Selectable* TapTargetOf(GameObject* object);
    Selectable* pressed() const { return pressed_.get(); }

    // Canvases enable and disable themselves here.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

private:
    void PointerDown(Vec2 position);
    void PointerUp(Vec2 position, bool canceled);
    void ReleasePress();

    World& world_;
    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    Ref<Selectable> pressed_;
    std::vector<RaycastResult> hits_;
    // Kept between frames, so that a frame allocates nothing.
    std::vector<PointerEdge> edges_;
    std::vector<Canvas*> order_;
};

}  // namespace engine
