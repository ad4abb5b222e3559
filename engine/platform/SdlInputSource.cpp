/*
 * Translates SDL events into the engine's input events and queues them until the next poll. The
 * platform calls HandleEvent through a listener, the handlers convert key, pointer id and
 * position, and Poll empties the queue in order of arrival. fingers_ maps the touching fingers to
 * small ids and is cleared on a cancel. Positions depend on Screen's size at the time of the
 * event, not at the time of the poll.
 */
#include "engine/platform/SdlInputSource.h"

#include <algorithm>
#include <optional>

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Keys outside this list give nullopt, and OnKey drops them.
std::optional<KeyCode> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_W:
            return KeyCode::W;
        case SDL_SCANCODE_A:
            return KeyCode::A;
        case SDL_SCANCODE_S:
            return KeyCode::S;
        case SDL_SCANCODE_D:
            return KeyCode::D;
        default:
            return std::nullopt;
    }
}

InputEvent PointerEvent(InputEventType type, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = position;
    return e;
}

}  // namespace

SdlInputSource::SdlInputSource(Platform& platform) : platform_(platform) {
    // The lambda holds `this`, so the destructor must remove it, and the object must not be copied
    // or moved.
    listener_ = platform_.AddEventListener([this](const SDL_Event& e) { HandleEvent(e); });
}

SdlInputSource::~SdlInputSource() {
    platform_.RemoveEventListener(listener_);
}

void SdlInputSource::Poll(long long /*frame*/, InputState& into) {
    // Replays the events in order, so a press and release within one frame both arrive.
    for (const InputEvent& e : pending_)
        into.Push(e);
    pending_.clear();
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            OnMouseMotion(e.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Cancel();
            break;
        case SDL_WINDOWEVENT:
            // Once the window loses focus, releases may no longer reach it; the cancel keeps keys
            // and pointers from staying pressed.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                Cancel();
            break;
        default:
            break;
    }
}

// Merges only with the newest entry: two moves of pointer 0 in a row become one with the later
// position. With a press or another pointer's move between them both stay, so the order of events
// is kept.
void SdlInputSource::Push(const InputEvent& event) {
    if (event.type == InputEventType::PointerMove && !pending_.empty()) {
        InputEvent& last = pending_.back();
        if (last.type == InputEventType::PointerMove && last.pointerId == event.pointerId) {
            last.position = event.position;
            return;
        }
    }
    pending_.push_back(event);
}

void SdlInputSource::Cancel() {
    // Later motion or lifting of these fingers finds no id and is dropped in OnFinger, so no stray
    // release follows the cancel.
    fingers_.clear();
    InputEvent e;
    e.type = InputEventType::Cancel;
    pending_.push_back(e);
}

void SdlInputSource::OnMouseButton(const SDL_MouseButtonEvent& e, bool down) {
    // SDL_TOUCH_MOUSEID marks mouse events SDL made from touches; the finger handler already
    // reports those.
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    Push(PointerEvent(down ? InputEventType::PointerDown : InputEventType::PointerUp,
                      InputEvent::kMousePointerId, FromWindow(e.x, e.y)));
}

void SdlInputSource::OnMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    Push(PointerEvent(InputEventType::PointerMove, InputEvent::kMousePointerId,
                      FromWindow(e.x, e.y)));
}

void SdlInputSource::OnFinger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const Vec2 at = FromNormalized(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        // Only a finger going down may be given a new id; motion and lifting just look theirs up.
        Push(PointerEvent(InputEventType::PointerDown, FingerId(e.touchId, e.fingerId, true), at));
        return;
    }
    const int id = FingerId(e.touchId, e.fingerId, false);
    // A finger that went down before a cancel (or before this source) is not ours.
    if (id < 0) return;
    if (e.type == SDL_FINGERMOTION) {
        Push(PointerEvent(InputEventType::PointerMove, id, at));
    } else {
        Push(PointerEvent(InputEventType::PointerUp, id, at));
        // Released after the up event is queued. A new finger may take the id at once, as its down
        // event comes later in the queue.
        ReleaseFinger(id);
    }
}

void SdlInputSource::OnKey(const SDL_KeyboardEvent& e, bool down) {
    // The system repeats a held key; only the first press counts.
    if (e.repeat) return;
    const std::optional<KeyCode> key = KeyOf(e.keysym.scancode);
    if (!key) return;
    InputEvent event;
    event.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    event.key = *key;
    pending_.push_back(event);
}

// With a 540 × 960 window and a 1080 × 1920 drawable the scale is 2, so the top left pixel (0, 0)
// becomes (1, 1919). Subtracting from the height turns SDL's downward y upward.
Vec2 SdlInputSource::FromWindow(int x, int y) const {
    // The only window is the platform's; window coordinates differ from drawable pixels on
    // high-DPI screens.
    int w = 0, h = 0;
    if (SDL_Window* window = platform_.window()) SDL_GetWindowSize(window, &w, &h);
    // A scale of 1 stands in when there is no window or its size is zero, which also avoids a
    // division by zero.
    const float sx = w > 0 ? static_cast<float>(Screen::width) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Screen::height) / static_cast<float>(h) : 1.0f;
    // The centre of the pixel under the cursor.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(Screen::height) - (static_cast<float>(y) + 0.5f) * sy};
}

// On 1080 × 1920, (0.5, 0.25) becomes (540, 1440). Values outside 0..1 are clamped to the screen's
// edge.
Vec2 SdlInputSource::FromNormalized(float x, float y) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return {std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h};
}

int SdlInputSource::FingerId(SDL_TouchID touch, SDL_FingerID finger, bool assign) {
    // The touch device is compared too, as a finger id alone may not be unique across devices.
    for (const Finger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) return f.id;
    }
    if (!assign) return -1;
    int id = 0;
    // Tries 0, 1, 2 and so on until one is free: with 0 and 1 in use a third finger gets 2, and
    // once 0 lifts the next gets 0. It ends after at most as many steps as there are fingers.
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({touch, finger, id});
    return id;
}

// Frees the id for the next finger; the others keep theirs.
void SdlInputSource::ReleaseFinger(int id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

}  // namespace engine
