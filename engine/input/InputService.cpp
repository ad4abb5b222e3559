/*
 * Folds the raw events of one frame into pointer, key and touch state that stays fixed until the
 * next frame. Update clears what belonged to the last frame, polls the source, applies the events
 * in order and then derives the touch list. What is held (held_, ignored_, primaryId_, keyHeld_)
 * carries over between frames, while edges and released fingers last for one frame.
 */
#include "engine/input/InputService.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

InputService::InputService(World& /*world*/) {}

void InputService::OnPhase(Phase phase) {
    if (phase == Phase::Input) Update();
}

void InputService::Update() {
    const long long frame = Time::frameCount;
    // The phase call and mid-frame queries can both land here. A second pass would clear the edges
    // of this frame, so only the first one runs.
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    BeginFrame();
    if (!source_) return;
    events_.Clear();
    source_->Poll(frame, events_);
    for (const InputEvent& e : events_.events())
        Apply(e);
    events_.Clear();
    BuildTouches();
}

// Copying position into previous makes later deltas relative to the start of the frame. The
// touches are rebuilt here too, so that they are current when there is no source.
void InputService::BeginFrame() {
    pointerWentDown_ = false;
    pointerWentUp_ = false;
    edges_.clear();
    releasedNow_.clear();
    keyDown_.fill(false);
    keyUp_.fill(false);
    for (Held& h : held_) {
        h.previous = h.position;
        h.began = false;
    }
    BuildTouches();
}

void InputService::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown:
            Press(e.pointerId, e.position);
            break;
        case InputEventType::PointerMove:
            Move(e.pointerId, e.position);
            break;
        case InputEventType::PointerUp:
            Release(e.pointerId, e.position, false);
            break;
        case InputEventType::KeyDown:
            KeyPress(e.key);
            break;
        case InputEventType::KeyUp:
            KeyRelease(e.key);
            break;
        case InputEventType::Cancel:
            CancelAll();
            break;
    }
}

void InputService::Press(int id, Vec2 position) {
    auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
    if (it != held_.end()) {
        // A second down without an up (a lost event): the pointer is simply still held.
        Move(id, position);
        return;
    }
    if (!multiTouch_ && (!held_.empty() || !ignored_.empty())) {
        // Single touch: a finger that joins another one is not there until it lifts, and
        // while it stays on the screen no later finger is there either.
        if (std::find(ignored_.begin(), ignored_.end(), id) == ignored_.end())
            ignored_.push_back(id);
        return;
    }
    // Previous starts equal to position, so a finger that lifts in its first frame reports only
    // the distance moved since it went down.
    held_.push_back({id, position, position, true});
    // With fingers 0 and 1 held, lifting 0 empties primaryId_ and finger 1 is not promoted; the
    // next new press becomes the primary.
    if (!primaryId_) {
        primaryId_ = id;
        pointerPosition_ = position;
        pointerWentDown_ = true;
        edges_.push_back({true, false, position});
    }
}

void InputService::Move(int id, Vec2 position) {
    for (Held& h : held_) {
        if (h.id != id) continue;
        h.position = position;
        if (primaryId_ == id) pointerPosition_ = position;
        return;
    }
    // A mouse moving with no button held still moves the pointer; an ignored one does not.
    if (id == InputEvent::kMousePointerId && !primaryId_ &&
        std::find(ignored_.begin(), ignored_.end(), id) == ignored_.end())
        pointerPosition_ = position;
}

void InputService::Release(int id, Vec2 position, bool canceled) {
    // An ignored pointer is not in held_, so lifting it ends here without an edge or a touch.
    std::erase(ignored_, id);
    auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
    if (it == held_.end()) return;
    if (id >= 0) {
        releasedNow_.push_back({id, position, position - it->previous,
                                canceled ? TouchPhase::Canceled : TouchPhase::Ended});
    }
    held_.erase(it);
    if (primaryId_ == id) {
        primaryId_.reset();
        pointerPosition_ = position;
        pointerWentUp_ = true;
        edges_.push_back({false, canceled, position});
    }
}

// Works on a copy of held_, because Release erases from the original. If 0 is the primary and 1 is
// also held, the order becomes 1, 0.
void InputService::CancelAll() {
    ignored_.clear();
    // Primary last, so its up edge is the frame's final word.
    std::vector<Held> held = held_;
    std::stable_partition(held.begin(), held.end(),
                          [this](const Held& h) { return primaryId_ != h.id; });
    for (const Held& h : held)
        Release(h.id, h.position, true);
    for (int k = 0; k < kKeyCodeCount; ++k)
        KeyRelease(static_cast<KeyCode>(k));
}

// Down and up within one frame leave keyDown_ and keyUp_ both set and keyHeld_ false.
void InputService::KeyPress(KeyCode key) {
    if (!Valid(key)) return;
    const std::size_t k = Index(key);
    if (keyHeld_[k]) return;  // auto-repeat
    keyHeld_[k] = true;
    keyDown_[k] = true;
}

void InputService::KeyRelease(KeyCode key) {
    if (!Valid(key)) return;
    const std::size_t k = Index(key);
    if (!keyHeld_[k]) return;
    keyHeld_[k] = false;
    keyUp_[k] = true;
}

// Held fingers come first, then the released ones, so an id that lifts and lands again in one
// frame appears twice. Negative ids, such as the mouse, are left out.
void InputService::BuildTouches() {
    touches_.clear();
    for (const Held& h : held_) {
        if (h.id < 0) continue;
        TouchPhase phase = h.began                    ? TouchPhase::Began
                           : h.position != h.previous ? TouchPhase::Moved
                                                      : TouchPhase::Stationary;
        touches_.push_back(
            {h.id, h.position, h.began ? Vec2(0.0f) : h.position - h.previous, phase});
    }
    touches_.insert(touches_.end(), releasedNow_.begin(), releasedNow_.end());
}

}  // namespace engine
