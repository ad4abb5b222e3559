/*
 * Appends events to the frame's list in call order. Fields that an event type does not use get
 * fillers: Space as the key of pointer and cancel events, pointer 0 for key events. Readers must
 * therefore look at the type first.
 */
#include "engine/input/InputState.h"

namespace engine {

void InputState::PointerDown(int pointerId, Vec2 position) {
    events_.push_back({InputEventType::PointerDown, pointerId, position, KeyCode::Space});
}

void InputState::PointerMove(int pointerId, Vec2 position) {
    events_.push_back({InputEventType::PointerMove, pointerId, position, KeyCode::Space});
}

void InputState::PointerUp(int pointerId, Vec2 position) {
    events_.push_back({InputEventType::PointerUp, pointerId, position, KeyCode::Space});
}

void InputState::KeyDown(KeyCode key) {
    events_.push_back({InputEventType::KeyDown, 0, Vec2(0.0f), key});
}

void InputState::KeyUp(KeyCode key) {
    events_.push_back({InputEventType::KeyUp, 0, Vec2(0.0f), key});
}

void InputState::Cancel() {
    events_.push_back({InputEventType::Cancel, 0, Vec2(0.0f), KeyCode::Space});
}

}  // namespace engine
