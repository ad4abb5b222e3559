/*
 * Plays back a list of events tagged with frame numbers. The builder methods all end in Add, which
 * stamps each event with a rising order number, and Poll hands over what is due and removes it.
 * Events may be added in any frame order, because sorting happens only in Poll.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

ScriptedInputSource& ScriptedInputSource::Add(long long frame, const InputEvent& event) {
    pending_.push_back({frame, nextOrder_++, event});
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PointerDown(long long frame, Vec2 position,
                                                      int pointerId) {
    return Add(frame, {InputEventType::PointerDown, pointerId, position, KeyCode::Space});
}

ScriptedInputSource& ScriptedInputSource::PointerMove(long long frame, Vec2 position,
                                                      int pointerId) {
    return Add(frame, {InputEventType::PointerMove, pointerId, position, KeyCode::Space});
}

ScriptedInputSource& ScriptedInputSource::PointerUp(long long frame, Vec2 position, int pointerId) {
    return Add(frame, {InputEventType::PointerUp, pointerId, position, KeyCode::Space});
}

ScriptedInputSource& ScriptedInputSource::Tap(long long frame, Vec2 position, int holdFrames,
                                              int pointerId) {
    PointerDown(frame, position, pointerId);
    // A negative hold would put the up before the down, so it counts as 0.
    return PointerUp(frame + std::max(holdFrames, 0), position, pointerId);
}

ScriptedInputSource& ScriptedInputSource::Drag(long long frame, Vec2 from, Vec2 to, int frames,
                                               int pointerId) {
    const int n = std::max(frames, 1);
    PointerDown(frame, from, pointerId);
    // From x 0 to 100 in 4 frames, the moves reach 25, 50 and 75 on the three frames after the
    // press. The last move and the up share the fourth frame and use the exact end point, free of
    // rounding.
    for (int i = 1; i < n; ++i) {
        PointerMove(frame + i, from + (to - from) * (float(i) / float(n)), pointerId);
    }
    PointerMove(frame + n, to, pointerId);
    return PointerUp(frame + n, to, pointerId);
}

ScriptedInputSource& ScriptedInputSource::KeyDown(long long frame, KeyCode key) {
    return Add(frame, {InputEventType::KeyDown, 0, Vec2(0.0f), key});
}

ScriptedInputSource& ScriptedInputSource::KeyUp(long long frame, KeyCode key) {
    return Add(frame, {InputEventType::KeyUp, 0, Vec2(0.0f), key});
}

ScriptedInputSource& ScriptedInputSource::HoldKey(long long frame, KeyCode key, int frames) {
    KeyDown(frame, key);
    return KeyUp(frame + std::max(frames, 0), key);
}

ScriptedInputSource& ScriptedInputSource::Cancel(long long frame) {
    return Add(frame, {InputEventType::Cancel, 0, Vec2(0.0f), KeyCode::Space});
}

// Taking every frame up to the polled one lets late events through. Order numbers are unique, so
// the sort has no ties and events of one frame keep the order in which they were added.
void ScriptedInputSource::Poll(long long frame, InputState& into) {
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [frame](const Timed& t) { return t.frame <= frame; });
    std::sort(pending_.begin(), due, [](const Timed& a, const Timed& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    for (auto it = pending_.begin(); it != due; ++it)
        into.Push(it->event);
    pending_.erase(pending_.begin(), due);
}

// The pending list is not kept sorted, so all of it is scanned.
long long ScriptedInputSource::lastFrame() const {
    long long last = 0;
    for (const Timed& t : pending_)
        last = std::max(last, t.frame);
    return last;
}

}  // namespace engine
