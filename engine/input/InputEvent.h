// One raw input event as a source reports it, before the input service folds it into the
// frame's state.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    // Focus lost or the app paused: every pointer and key is released, and a press in
    // progress on a button ends without a tap.
    Cancel,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    // Pointer events: kMousePointerId for the mouse, 0 and up for fingers.
    int pointerId = 0;
    // Pointer events: screen pixels, origin lower left, y up.
    Vec2 position{0.0f};
    // Key events only.
    KeyCode key = KeyCode::Space;

    static constexpr int kMousePointerId = -1;
};

}  // namespace engine
