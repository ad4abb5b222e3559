// The world's input: reads its source once per frame in Phase::Input and answers what the
// pointer and the keys did in this frame.
//
// The pointer is the mouse or the first finger: the first pointer to go down while none is
// held, until it goes up. Its edges hold for exactly the frame they happened in; a press and
// release inside one frame reports both edges and no hold. With multi-touch off (the game's
// setting) a pointer that goes down while another is held is ignored until it goes up, and
// so is every pointer that goes down while an ignored one is still held: the screen must
// be clear before a new pointer counts.
// A cancel releases every pointer and key: the pointer reports going up, flagged canceled,
// so that a press on a button ends without a tap.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

namespace engine {

// One edge of the pointer in this frame, in the order they happened.
struct PointerEdge {
    bool down = true;       // false: went up
    bool canceled = false;  // went up by a cancel
    Vec2 position{0.0f};
};

class InputService : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Input;

    explicit InputService(World& world);

    // The source to read from (null: no input). Shared so the headless driver can keep
    // adding to a script while the service reads it.
    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // Reads the source for the world's current frame; further calls in the same frame do
    // nothing, so a service first made in the middle of a frame can still read that frame.
    void Update();
    void OnPhase(Phase phase) override;

    bool pointerWentDown() const { return pointerWentDown_; }
    bool pointerHeld() const { return primaryId_.has_value(); }
    bool pointerWentUp() const { return pointerWentUp_; }
    // Screen pixels, origin lower left; the last known place when nothing is held.
    Vec2 pointerPosition() const { return pointerPosition_; }
    const std::vector<PointerEdge>& pointerEdges() const { return edges_; }

    // Went down this frame (a repeat while held does not count), held, went up this frame.
    bool GetKeyDown(KeyCode key) const { return Valid(key) && keyDown_[Index(key)]; }
    bool GetKey(KeyCode key) const { return Valid(key) && keyHeld_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return Valid(key) && keyUp_[Index(key)]; }

    // Fingers held this frame and those released in it (the mouse is not a finger).
    const std::vector<Touch>& touches() const { return touches_; }

    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

private:
    struct Held {
        int id;
        Vec2 position;
        Vec2 previous;  // position at the start of the frame
        bool began;     // went down this frame
    };

    static bool Valid(KeyCode key) {
        return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCodeCount;
    }
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    void BeginFrame();
    void Apply(const InputEvent& event);
    void Press(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Release(int id, Vec2 position, bool canceled);
    void CancelAll();
    void KeyPress(KeyCode key);
    void KeyRelease(KeyCode key);
    void BuildTouches();

    std::shared_ptr<InputSource> source_;
    InputState events_;
    long long lastFrame_ = -1;
    bool multiTouch_ = true;

    std::vector<Held> held_;          // in the order they went down
    std::vector<int> ignored_;        // held, but ignored with multi-touch off
    std::vector<Touch> releasedNow_;  // fingers that went up this frame
    std::optional<int> primaryId_;
    Vec2 pointerPosition_{0.0f};
    bool pointerWentDown_ = false;
    bool pointerWentUp_ = false;
    std::vector<PointerEdge> edges_;
    std::vector<Touch> touches_;

    std::array<bool, kKeyCodeCount> keyDown_{};
    std::array<bool, kKeyCodeCount> keyHeld_{};
    std::array<bool, kKeyCodeCount> keyUp_{};
};

}  // namespace engine
