/*
 * Feeds SDL events to SdlInputSource and checks what InputService reports once the world has
 * stepped. Events arrive by two routes. Frame() pushes them into SDL's own queue and runs the app
 * loop, so the platform's pump delivers them; a direct HandleEvent() call skips SDL's queue and
 * leaves the event pending until world->Step() consumes it. The direct route suits tests that look
 * at the pending count or need several events before a step. Expected positions assume a screen of
 * 270 by 480 pixels unless a test sets another size, with y counted from the bottom.
 */
#include "engine/platform/SdlInputSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/DemoCanvas.h"
#include "support/GlFixture.h"

using namespace engine;
using testsupport::DemoCanvas;

namespace {

// SDL_Event is a union, so motion and button events must be filled through their own member.
// `button` is ignored for motion. Passing SDL_TOUCH_MOUSEID as `which` makes the event look
// synthesised from a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Takes x and y as SDL gives them for touches: fractions of the window from 0 to 1, with y running
// down. The default `touch` is an ordinary device id, so the event counts as a real finger;
// SDL_MOUSE_TOUCHID marks one made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Fills in the scancode and leaves the key symbol at zero, so a mapping that went by symbol
// instead of position would fail these tests.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Wires a fresh World, an SdlInputSource and an App together for each test. The world's
// InputService and the test share one source, so a test can feed events by hand and see them come
// out of `input()`.
class SdlInputSourceTest : public testing_gl::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before `platform` is used.
        if (HasFatalFailure()) return;
        platform->PumpEvents();  // whatever the window said before this test
        Time::Reset();
        world = std::make_unique<World>();
        source = std::make_shared<SdlInputSource>(*platform);
        world->Get<InputService>().SetSource(source);
        app = std::make_unique<App>(*world, platform);
    }
    void TearDown() override {
        // The app was built on a reference to the world, so it has to go first.
        app.reset();
        world.reset();
        source.reset();
        // Screen's size is static and outlives the test. Without this reset, the test that sets
        // 540 by 960 would shift the expected positions of those after it.
        Screen::width = 270;
        Screen::height = 480;
    }
    // Queues the events in SDL and runs one frame of the app loop (pump, then step).
    void Frame(std::initializer_list<SDL_Event> events) {
        // Iterates by value because the list's elements are const and SDL_PushEvent takes a
        // non-const pointer. SDL copies the event, so the loop variable may die afterwards.
        for (SDL_Event e : events)
            SDL_PushEvent(&e);
        // A failed ASSERT here leaves Frame(), not the test that called it.
        ASSERT_TRUE(app->Frame());
    }
    InputService& input() { return world->Get<InputService>(); }

    std::unique_ptr<World> world;
    std::shared_ptr<SdlInputSource> source;
    std::unique_ptr<App> app;
};

void ExpectAt(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(SdlInputSourceTest, LeftMouseButtonIsThePointerWithYFlippedToTheLowerLeft) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
    EXPECT_TRUE(input().pointerWentDown());
    // A mouse position names a whole pixel and is reported at its centre: x 10 becomes 10.5, and y
    // 20 becomes 20.5 from the top, which is 459.5 from the bottom.
    ExpectAt(input().pointerPosition(), Vec2(10.5f, 480.0f - 20.5f));
    EXPECT_TRUE(input().touches().empty()) << "the mouse is not a finger";

    // Of two moves in one frame the later one decides the position: y 470 becomes 480 - 470.5 =
    // 9.5.
    Frame({Mouse(SDL_MOUSEMOTION, 100, 400), Mouse(SDL_MOUSEMOTION, 120, 470)});
    EXPECT_TRUE(input().pointerHeld());
    ExpectAt(input().pointerPosition(), Vec2(120.5f, 9.5f));

    Frame({Mouse(SDL_MOUSEBUTTONUP, 120, 470)});
    EXPECT_TRUE(input().pointerWentUp());
    EXPECT_FALSE(input().pointerHeld());

    // The right button, and mouse events SDL makes up from fingers, are not the pointer.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
           Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(input().pointerWentDown());
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(SdlInputSourceTest, MouseCoordinatesAreScaledToTheDrawablePixels) {
    // A high-DPI drawable twice the window's size.
    Screen::width = 540;
    Screen::height = 960;
    source->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    world->Step(Time::kFixedStep);
    // The window is 270 by 480, so the scale is 2. The half pixel is added before scaling: (10 +
    // 0.5) * 2 = 21 and (20 + 0.5) * 2 = 41. Adding it afterwards would give 20.5 and 40.5.
    ExpectAt(input().pointerPosition(), Vec2(21.0f, 960.0f - 41.0f));
}

TEST_F(SdlInputSourceTest, FingersGetSmallIdsAndNormalisedPositionsScaleByTheScreen) {
    Frame({Finger(SDL_FINGERDOWN, 90001, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 90002, 1.0f, 0.0f)});
    ASSERT_EQ(input().touches().size(), 2u);
    EXPECT_EQ(input().touches()[0].fingerId, 0);
    EXPECT_EQ(input().touches()[1].fingerId, 1);
    // Fractions scale directly, with no half pixel added: 0.25 * 270 = 67.5 and (1 - 0.25) * 480 =
    // 360. The second finger, at (1, 0), lands exactly on the upper right corner.
    ExpectAt(input().touches()[0].position, Vec2(67.5f, 360.0f));
    ExpectAt(input().touches()[1].position, Vec2(270.0f, 480.0f));
    EXPECT_TRUE(input().pointerWentDown());
    // With two fingers down, the pointer follows the one that landed first.
    ExpectAt(input().pointerPosition(), Vec2(67.5f, 360.0f));

    // The move and the lift fall in one frame, and the position of the lifted finger must still be
    // readable in it.
    Frame({Finger(SDL_FINGERMOTION, 90001, 0.5f, 0.5f), Finger(SDL_FINGERUP, 90001, 0.5f, 0.5f)});
    ExpectAt(input().pointerPosition(), Vec2(135.0f, 240.0f));
    EXPECT_TRUE(input().pointerWentUp());

    // The freed id is handed out again; finger events SDL makes up from the mouse are dropped.
    Frame({Finger(SDL_FINGERDOWN, 90003, 0.1f, 0.9f),
           Finger(SDL_FINGERDOWN, 1, 0.3f, 0.3f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(input().touches().size(), 2u);
    // Finger 90002 is still down and keeps id 1 and its place in the list, while the newcomer
    // takes the freed id 0 and is listed after it. An index into touches() is therefore not a
    // finger id.
    EXPECT_EQ(input().touches()[0].fingerId, 1);
    EXPECT_EQ(input().touches()[1].fingerId, 0);
    ExpectAt(input().touches()[1].position, Vec2(27.0f, 48.0f));
}

TEST_F(SdlInputSourceTest, KeysMapByPositionAndRepeatsAndOtherKeysAreDropped) {
    // Escape appears twice: the Escape key and the system's back key both arrive as
    // KeyCode::Escape.
    const struct {
        SDL_Scancode code;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_SPACE, KeyCode::Space},
                 {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                 {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
                 {SDL_SCANCODE_UP, KeyCode::UpArrow},
                 {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
                 {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
                 {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
                 {SDL_SCANCODE_W, KeyCode::W},
                 {SDL_SCANCODE_A, KeyCode::A},
                 {SDL_SCANCODE_S, KeyCode::S},
                 {SDL_SCANCODE_D, KeyCode::D}};
    for (const auto& c : cases) {
        Frame({Key(SDL_KEYDOWN, c.code)});
        EXPECT_TRUE(input().GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
        Frame({Key(SDL_KEYDOWN, c.code, 1)});
        EXPECT_TRUE(input().GetKey(c.key));
        EXPECT_FALSE(input().GetKeyDown(c.key)) << "a repeat is no new press";
        Frame({Key(SDL_KEYUP, c.code)});
        EXPECT_TRUE(input().GetKeyUp(c.key)) << SDL_GetScancodeName(c.code);
    }
    // Q has no KeyCode in the table above. It is dropped on arrival, so nothing waits for the next
    // step.
    source->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_Q));
    EXPECT_EQ(source->pendingCount(), 0u);
}

TEST_F(SdlInputSourceTest, LosingFocusOrGoingToTheBackgroundCancelsEverythingHeld) {
    // The list mixes two kinds of number: SDL_WINDOWEVENT_* are sub-codes carried in window.event,
    // while SDL_APP_WILLENTERBACKGROUND is an event type of its own. Hence the two ways of
    // building `lost` below.
    for (const Uint32 what :
         {Uint32(SDL_WINDOWEVENT_FOCUS_LOST), Uint32(SDL_APP_WILLENTERBACKGROUND),
          Uint32(SDL_WINDOWEVENT_MINIMIZED)}) {
        Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Key(SDL_KEYDOWN, SDL_SCANCODE_W)});
        ASSERT_TRUE(input().pointerHeld());
        SDL_Event lost = what == SDL_APP_WILLENTERBACKGROUND ? SDL_Event{} : Window(Uint8(what));
        if (what == SDL_APP_WILLENTERBACKGROUND) lost.type = SDL_APP_WILLENTERBACKGROUND;
        source->HandleEvent(lost);
        world->Step(Time::kFixedStep);
        // The press belonged to the previous frame, so the cancellation is the sole edge of this
        // step.
        ASSERT_EQ(input().pointerEdges().size(), 1u) << what;
        EXPECT_TRUE(input().pointerEdges()[0].canceled);
        EXPECT_FALSE(input().pointerHeld());
        EXPECT_TRUE(input().GetKeyUp(KeyCode::W));
        // A canceled touch stays listed for the step in which it ends, so that its phase can be
        // read.
        ASSERT_EQ(input().touches().size(), 1u);
        EXPECT_EQ(input().touches()[0].phase, TouchPhase::Canceled);

        // The canceled finger's own up, arriving later, is no longer ours.
        source->HandleEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
        // The key was already reported as released at the cancellation, so its real release must
        // not produce a second GetKeyUp. The next round presses the same finger and key again and
        // needs them to count as new.
        source->HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_W));
        world->Step(Time::kFixedStep);
        EXPECT_FALSE(input().pointerWentUp());
        EXPECT_FALSE(input().GetKeyUp(KeyCode::W));
    }
}

TEST_F(SdlInputSourceTest, MovesThatFollowEachOtherAreMergedWhileNobodyPolls) {
    for (int i = 0; i < 500; ++i)
        source->HandleEvent(Mouse(SDL_MOUSEMOTION, i % 270, 100));
    EXPECT_EQ(source->pendingCount(), 1u);
    source->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 3, 100));
    source->HandleEvent(Mouse(SDL_MOUSEMOTION, 4, 100));
    source->HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    source->HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f));
    source->HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 100));
    // The six are the merged move, the press, a mouse move, the finger's landing, its move and the
    // last mouse move. That last one is not folded into the earlier mouse move because finger
    // events lie between them.
    EXPECT_EQ(source->pendingCount(), 6u) << "moves of different pointers keep their order";
    world->Step(Time::kFixedStep);
    // The mouse was pressed before the finger landed, so it remains the pointer and ends at its
    // last move, x 5.
    ExpectAt(input().pointerPosition(), Vec2(5.5f, 480.0f - 100.5f));
    EXPECT_EQ(source->pendingCount(), 0u);
}

TEST_F(SdlInputSourceTest, AClickInTheWindowTapsTheButtonUnderIt) {
    DemoCanvas ui = DemoCanvas::Build(*world);
    int taps = 0;
    ui.button->onClick.AddListener([&] { ++taps; });
    const std::array<Vec3, 4> corners = ui.button->GetComponent<RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the button.
    const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    // Corners are measured from the bottom of the screen and SDL's mouse from the top, so y is
    // flipped back. The half pixel lost in this does not matter in the middle of a button.
    const int x = static_cast<int>(centre.x), y = Screen::height - static_cast<int>(centre.y);
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, x, y)});
    Frame({Mouse(SDL_MOUSEBUTTONUP, x, y)});
    EXPECT_EQ(taps, 1);
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, x, y)});
    // The press still hits the button, but the release is 10 pixels below the window's top edge,
    // so no tap may follow.
    Frame({Mouse(SDL_MOUSEBUTTONUP, x, 10)});
    EXPECT_EQ(taps, 1) << "released away from the button";
}
