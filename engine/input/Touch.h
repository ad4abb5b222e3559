// One finger on the screen, as the input service reports it for the current frame.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // held and moved this frame
    Stationary,  // held without moving
    Ended,       // went up this frame (also when it went down in the same frame)
    Canceled,    // released by a cancel (focus lost, app paused) this frame
};

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin lower left
    Vec2 deltaPosition{0.0f};  // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
