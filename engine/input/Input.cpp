/*
 * Answers static input queries by forwarding them to the InputService of the current world. Each
 * call goes through CurrentInput, which finds the world and brings its service up to date for the
 * running frame; the callers turn a null result into a neutral answer.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputService.h"

namespace engine {
namespace {

// Update may be called on every query, because it returns at once when the frame has already been
// read.
InputService* CurrentInput() {
    World* world = World::current();
    if (!world) return nullptr;
    InputService& input = world->Get<InputService>();
    // A service first asked for in the middle of a frame has not read that frame yet.
    if (world->inFrame()) input.Update();
    return &input;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    InputService* s = CurrentInput();
    return button == 0 && s && s->pointerWentDown();
}

bool Input::GetMouseButton(int button) {
    InputService* s = CurrentInput();
    return button == 0 && s && s->pointerHeld();
}

bool Input::GetMouseButtonUp(int button) {
    InputService* s = CurrentInput();
    return button == 0 && s && s->pointerWentUp();
}

Vec3 Input::mousePosition() {
    InputService* s = CurrentInput();
    return s ? Vec3(s->pointerPosition(), 0.0f) : Vec3(0.0f);
}

bool Input::GetKeyDown(KeyCode key) {
    InputService* s = CurrentInput();
    return s && s->GetKeyDown(key);
}

bool Input::GetKey(KeyCode key) {
    InputService* s = CurrentInput();
    return s && s->GetKey(key);
}

bool Input::GetKeyUp(KeyCode key) {
    InputService* s = CurrentInput();
    return s && s->GetKeyUp(key);
}

int Input::touchCount() {
    InputService* s = CurrentInput();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputService* s = CurrentInput();
    // The range is checked before the cast to size_t, so an index of -1 gives a default touch
    // rather than a huge offset.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<std::size_t>(index)];
}

bool Input::multiTouchEnabled() {
    InputService* s = CurrentInput();
    // Without a world this reports true, the value a new service starts with.
    return s ? s->multiTouchEnabled() : true;
}

void Input::SetMultiTouchEnabled(bool on) {
    if (InputService* s = CurrentInput()) s->SetMultiTouchEnabled(on);
}

}  // namespace engine
