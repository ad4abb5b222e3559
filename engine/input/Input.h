// Input of the current world, in the vocabulary the game uses. Button 0 is the pointer (the
// mouse or the first finger); other buttons are never pressed. Without a world every query
// answers "nothing happened".
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin lower left, z = 0.
    static Vec3 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static int touchCount();
    // The touch at `index` (0..touchCount−1); a default touch when out of range.
    static Touch GetTouch(int index);

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
};

}  // namespace engine
