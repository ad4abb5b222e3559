// The events of one frame, in the order they happened. A source writes into it; the input
// service reads it once per frame in Phase::Input. Positions are screen pixels with the
// origin at the lower left and y up (a source with window coordinates flips y itself).
#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputState {
public:
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Cancel();
    void Push(const InputEvent& event) { events_.push_back(event); }

    const std::vector<InputEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }
    void Clear() { events_.clear(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace engine
