/*
 * Steps a world frame by frame with input events scripted for chosen frames, and checks what the
 * input service reports in each. A test schedules its events, calls StepTo, then reads the state
 * through the service or the static Input functions. Edges such as "went down" last for one frame,
 * so they must be read before the next step. The last test runs with no world of its own and
 * expects the static functions to report no input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

// Gives each test a fresh world whose input comes from a script. The script is held by shared
// pointer, so a test can go on adding events after SetUp has handed it to the service.
class InputServiceTest : public ::testing::Test {
protected:
    void SetUp() override { input().SetSource(script); }
    InputService& input() { return world.Get<InputService>(); }
    // Steps to frame `frame` (the first step is frame 1).
    void StepTo(long long frame) {
        // Does nothing when the frame is already reached; time cannot be stepped back. Frames in
        // between are stepped too, so their events are still processed, though their edges go
        // unread.
        while (Time::frameCount < frame)
            world.Step(Time::kFixedStep);
    }
    // "D" went down, "H" held, "U" went up, "-" nothing, one letter per frame 1..n.
    std::string PointerTrace(int frames) {
        // A cell can hold several letters, in the order D, H, U, and each cell ends with a space,
        // the last one included. Expected strings must keep that trailing space.
        std::string out;
        for (int f = 1; f <= frames; ++f) {
            StepTo(f);
            std::string cell;
            if (input().pointerWentDown()) cell += 'D';
            if (input().pointerHeld()) cell += 'H';
            if (input().pointerWentUp()) cell += 'U';
            out += (cell.empty() ? "-" : cell) + " ";
        }
        return out;
    }

    World world;
    std::shared_ptr<ScriptedInputSource> script = std::make_shared<ScriptedInputSource>();
};

TEST_F(InputServiceTest, PointerEdgesHoldForExactlyTheFrameTheyHappenIn) {
    script->Tap(2, {100, 200}, 3);  // down on 2, up on 5
    script->Tap(7, {10, 20}, 0);    // down and up inside frame 7
    // Held is already true in the frame of the press and already false in the frame of the
    // release, hence "DH" on 2 and a bare "U" on 5. The tap inside frame 7 shows both edges but no
    // hold.
    EXPECT_EQ(PointerTrace(8), "- DH H H U - DU - ");
}

TEST_F(InputServiceTest, PointerPositionFollowsTheHeldPointerAndStaysAfterRelease) {
    // The drag lasts three frames, so each covers a third of the way: (100, 200) on frame 2, and
    // the end point with the release on frame 4.
    script->Drag(1, {0, 0}, {300, 600}, 3);
    StepTo(1);
    EXPECT_EQ(input().pointerPosition(), Vec2(0, 0));
    StepTo(2);
    EXPECT_EQ(input().pointerPosition(), Vec2(100, 200));
    StepTo(4);
    EXPECT_TRUE(input().pointerWentUp());
    StepTo(6);
    EXPECT_EQ(input().pointerPosition(), Vec2(300, 600));
    EXPECT_EQ(Input::mousePosition(), Vec3(300, 600, 0));
}

TEST_F(InputServiceTest, WithMultiTouchOffASecondFingerIsIgnoredUntilItLifts) {
    input().SetMultiTouchEnabled(false);
    script->PointerDown(1, {10, 10}, 0);
    script->PointerDown(2, {500, 500}, 1);
    script->PointerMove(3, {600, 600}, 1);
    script->PointerUp(4, {10, 10}, 0);
    script->PointerUp(5, {600, 600}, 1);
    script->PointerDown(6, {700, 700}, 1);
    // The second finger's press and move have both passed by now, and neither may add a touch or
    // shift the pointer.
    StepTo(3);
    EXPECT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().pointerPosition(), Vec2(10, 10));
    StepTo(4);
    EXPECT_TRUE(input().pointerWentUp());
    StepTo(5);
    EXPECT_FALSE(input().pointerWentUp());  // the ignored finger has no up
    // Finger 1 has lifted, so its next press counts, although the same finger was ignored before.
    StepTo(6);
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_EQ(input().pointerPosition(), Vec2(700, 700));
}

TEST_F(InputServiceTest, WithMultiTouchOffAFingerDownWhileAnIgnoredOneIsHeldIsIgnoredToo) {
    input().SetMultiTouchEnabled(false);
    script->PointerDown(1, {10, 10}, 0);
    script->PointerDown(2, {500, 500}, 1);
    script->PointerUp(3, {10, 10}, 0);
    script->PointerDown(4, {700, 700}, 2);  // finger 1 is still on the screen
    script->PointerMove(5, {700, 900}, 2);
    script->PointerUp(6, {700, 900}, 2);
    script->PointerUp(7, {500, 500}, 1);
    script->PointerDown(8, {300, 300}, 2);  // the screen was clear
    StepTo(3);
    EXPECT_TRUE(input().pointerWentUp());
    // Finger 2 stays ignored for its whole life, even after its move. The position must remain
    // where finger 0 lifted, not jump to (700, 900).
    for (int f = 4; f <= 7; ++f) {
        StepTo(f);
        EXPECT_FALSE(input().pointerWentDown()) << f;
        EXPECT_FALSE(input().pointerHeld()) << f;
        EXPECT_FALSE(input().pointerWentUp()) << f;
        EXPECT_TRUE(input().touches().empty()) << f;
        EXPECT_EQ(input().pointerPosition(), Vec2(10, 10)) << f;
    }
    StepTo(8);
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_EQ(input().pointerPosition(), Vec2(300, 300));
}

TEST_F(InputServiceTest, WithMultiTouchOnThePointerIsTheFirstFingerAndTouchesListBoth) {
    // Multi-touch is not switched on here, so this also pins it as the default.
    script->PointerDown(1, {10, 10}, 0);
    script->PointerDown(2, {500, 500}, 1);
    script->PointerMove(3, {20, 20}, 0);
    StepTo(2);
    ASSERT_EQ(input().touches().size(), 2u);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input().touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(input().pointerPosition(), Vec2(10, 10));
    StepTo(3);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    // The delta is the change since the previous frame: (20, 20) minus (10, 10).
    EXPECT_EQ(input().touches()[0].deltaPosition, Vec2(10, 10));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(InputServiceTest, KeysGoDownAndUpForOneFrameAndRepeatsDoNotCount) {
    script->HoldKey(2, KeyCode::Space, 2);  // held on 2 and 3, up on 4
    script->KeyDown(3, KeyCode::Space);     // a repeat while held
    script->HoldKey(2, KeyCode::W, 0);      // down and up inside frame 2
    struct Row {
        int frame;
        bool down, held, up, wDown, wHeld, wUp;
    };
    // Columns follow Row: Space down, held, up, then the same for W. On frame 3 the repeated
    // KeyDown must not set "down" again. On frame 2 W has both edges but is not held, like the
    // pointer's tap within one frame.
    const Row rows[] = {
        {1, false, false, false, false, false, false}, {2, true, true, false, true, false, true},
        {3, false, true, false, false, false, false},  {4, false, false, true, false, false, false},
        {5, false, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        StepTo(r.frame);
        SCOPED_TRACE("frame " + std::to_string(r.frame));
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), r.down);
        EXPECT_EQ(Input::GetKey(KeyCode::Space), r.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), r.up);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), r.wDown);
        EXPECT_EQ(Input::GetKey(KeyCode::W), r.wHeld);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), r.wUp);
    }
}

TEST_F(InputServiceTest, CancelReleasesThePointerAsCanceledAndEveryKey) {
    script->PointerDown(1, {50, 50});
    script->KeyDown(1, KeyCode::LeftArrow);
    script->Cancel(3);
    StepTo(2);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    StepTo(3);
    EXPECT_TRUE(input().pointerWentUp());
    EXPECT_FALSE(input().pointerHeld());
    // Just the release is listed: the press on frame 1 belongs to an earlier frame's edges.
    ASSERT_EQ(input().pointerEdges().size(), 1u);
    EXPECT_TRUE(input().pointerEdges()[0].canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(InputServiceTest, AScriptedEventForAFramePassedAlreadyComesOutAtTheNextFrame) {
    StepTo(3);
    // Frame 2 is over when this is added. The event must stay pending, so the script is not
    // finished, and must not be dropped as too late.
    script->PointerDown(2, {5, 5});
    EXPECT_FALSE(script->finished());
    StepTo(4);
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_TRUE(script->finished());
}

TEST(InputWithoutWorld, AnswersNothingHappened) {
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
