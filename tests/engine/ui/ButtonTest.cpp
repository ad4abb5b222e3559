/*
 * Drives buttons and a toggle with scripted pointer events and checks when their handlers run. A
 * test queues events by frame number on the shared script, and StepTo then runs the world up to a
 * given frame, so events are queued before the frames they name are stepped. SetUp places one
 * button at the middle of the screen, and its handler records into taps, which the tests read
 * back. Press reaches the same handlers from code, without a pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

// 200×100 units at canvas (540, 960): pixels 220..320 × 455..505 on the half-size screen.
constexpr Vec2 kOnButton{270, 480};
constexpr Vec2 kOffButton{270, 700};

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        image = Add("Skill_Power", {540, 960}, {200, 100});
        button = image->gameObject().AddComponent<Button>();
        // Storing the frame number instead of a count lets one comparison check both how often the
        // handler ran and when.
        button->onClick.AddListener([this] { taps.push_back(Time::frameCount); });
    }
    Image* image = nullptr;
    Button* button = nullptr;
    std::vector<int> taps;  // frames the handler ran in
};

TEST_F(ButtonTest, DownAndUpOnTheButtonRunsItsHandlersOnceOnTheFrameOfRelease) {
    // The pointer goes down in frame 2 and is held for 3 frames, so it is released in frame 5.
    // Frame 4 still sees it held, and stepping on to 8 would expose a second call.
    script->Tap(2, kOnButton, 3);
    StepTo(4);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(button->pressed());
    StepTo(8);
    EXPECT_EQ(taps, std::vector<int>{5});
    EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, APressThatStartsOrEndsOffTheButtonOrIsCanceledIsNoTap) {
    Add("Other", {540, 1400}, {200, 100});  // another widget under kOffButton
    // Four gestures in turn: leave and release outside, enter from outside, cancel while down, and
    // leave but return before the release at frame 14.
    script->PointerDown(2, kOnButton).PointerMove(3, kOffButton).PointerUp(4, kOffButton);
    script->PointerDown(6, kOffButton).PointerMove(7, kOnButton).PointerUp(8, kOnButton);
    script->PointerDown(10, kOnButton).Cancel(11);
    script->PointerDown(12, kOnButton).PointerMove(13, kOffButton).PointerUp(14, kOnButton);
    StepTo(14);
    EXPECT_EQ(taps, std::vector<int>{14});  // only the press that came back
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresTapsSwallowsThemAndDrawsGreyed) {
    Image* under = Add("Under", {540, 960}, {600, 600});
    // This image is added after the button and would otherwise cover it and take the tap itself.
    under->gameObject().transform().SetSiblingIndex(0);  // drawn below the button
    auto* underButton = under->gameObject().AddComponent<Button>();
    int underTaps = 0;
    underButton->onClick.AddListener([&] { ++underTaps; });

    button->SetInteractable(false);
    EXPECT_LT(image->drawColor().a, 1.0f);
    EXPECT_LT(image->drawColor().r, 1.0f);
    script->Tap(2, kOnButton);
    StepTo(4);
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(underTaps, 0);
    button->Press();  // a tap arriving by code is ignored too
    EXPECT_TRUE(taps.empty());

    button->SetInteractable(true);
    EXPECT_EQ(image->drawColor(), Vec4(1.0f));
    // With no hold length given, the release comes one frame after the press, hence frame 6.
    script->Tap(5, kOnButton);
    StepTo(7);
    EXPECT_EQ(taps, std::vector<int>{6});
}

TEST_F(ButtonTest, ATapOnALabelReachesTheButtonUnderneathIt) {
    // The caption is a child of the button's object and covers its middle, so the tap lands on the
    // text and has to be passed up to the parent.
    Add<Text>("Caption", {100, 50}, {180, 80}, &image->gameObject());
    script->Tap(2, kOnButton);
    StepTo(3);
    EXPECT_EQ(taps, std::vector<int>{3});
}

TEST_F(ButtonTest, HandlersRunInOrderAndCanBeRemovedAlsoWhileRunning) {
    std::vector<std::string> calls;
    button->onClick.RemoveAllListeners();
    // Captured by reference because the first handler is registered before this id exists; it is
    // filled in before Press runs.
    UIEvent<>::Id second = 0;
    button->onClick.AddListener([&] {
        calls.push_back("first");
        button->onClick.RemoveListener(second);
        button->onClick.AddListener([&] { calls.push_back("late"); });
    });
    second = button->onClick.AddListener([&] { calls.push_back("second"); });
    // The first handler removes "second" before its turn comes and adds "late", which must not
    // join the run in progress.
    button->Press();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(button->onClick.RemoveListener(second));
    calls.clear();
    // "first" runs again and adds another "late", but just the one left by the previous run is
    // called.
    button->Press();
    // The handler added by this run waits for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(ButtonTest, IsPointerOverGameObjectTellsWhetherATouchLandsOnAWidget) {
    script->PointerDown(2, kOnButton).PointerMove(3, kOffButton);
    StepTo(2);
    EXPECT_TRUE(world.Get<EventSystem>().IsPointerOverGameObject());
    StepTo(3);
    EXPECT_FALSE(world.Get<EventSystem>().IsPointerOverGameObject());
}

TEST_F(UiTest, ATogglesTapFlipsItAndRunsTheChangeHandlersWithTheNewValue) {
    Image* box = Add("skipVideo", {540, 960}, {100, 100});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    Image* check = Add("Checkmark", {50, 50}, {80, 80}, &box->gameObject());
    toggle->SetGraphic(check);
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });

    toggle->SetIsOn(true);  // unchanged: no call
    // The toggle starts switched on, so this is a real change, and the absence of a leading false
    // in values shows that it stayed silent.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(check->drawColor().a, 0.0f);
    // The releases fall in frames 3 and 5, so the toggle goes from off to on and back to off.
    script->Tap(2, {270, 480}).Tap(4, {270, 480});
    StepTo(5);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    toggle->SetInteractable(false);
    script->Tap(6, {270, 480});
    StepTo(8);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_FALSE(toggle->isOn());
}

}  // namespace
