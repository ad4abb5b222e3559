// Where input comes from: the platform's window events, or a script. The input service asks
// its source once per frame, at the start of Phase::Input.
#pragma once

#include "engine/input/InputState.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends to `into` every event that belongs to world frame `frame` (the first
    // World::Step is frame 1), in the order they happened. `into` arrives empty.
    virtual void Poll(long long frame, InputState& into) = 0;
};

}  // namespace engine
