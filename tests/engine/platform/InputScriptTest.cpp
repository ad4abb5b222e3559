/*
 * Parses JSON input scripts and replays them frame by frame, checking the events that come out and
 * the one-line messages for bad input. Parse returns null and fills the error string on a mistake;
 * otherwise Poll is called with rising frame numbers and adds what is due to an InputState. A tap
 * also needs a widget locator, set before its frame is polled, to turn a name into a position. A
 * name that cannot be found is therefore reported during play, through failure(), and not by
 * Parse.
 */
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "../ui/UiFixture.h"
#include "engine/core/JsonNesting.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

using T = InputEventType;

// Every event the script gives on frames 1..last, as "frame:type:x,y" or "frame:type:key".
std::vector<std::string> Play(InputScript& script, long long last) {
    std::vector<std::string> out;
    for (long long f = 1; f <= last; ++f) {
        // A fresh state for each frame keeps earlier events from being listed again under a later
        // number.
        InputState state;
        script.Poll(f, state);
        for (const InputEvent& e : state.events()) {
            std::string s =
                std::to_string(f) + ":" + std::to_string(static_cast<int>(e.type)) + ":";
            if (e.type == T::KeyDown || e.type == T::KeyUp)
                s += std::to_string(static_cast<int>(e.key));
            else
                s += std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y));
            out.push_back(s);
        }
    }
    return out;
}

// Must build the same text as Play, since the lists are compared as strings; a press at 540, 600
// ends in ":540,600".
std::string Ev(long long f, T t, int x, int y) {
    return std::to_string(f) + ":" + std::to_string(static_cast<int>(t)) + ":" + std::to_string(x) +
           "," + std::to_string(y);
}
std::string Key(long long f, T t, KeyCode k) {
    return std::to_string(f) + ":" + std::to_string(static_cast<int>(t)) + ":" +
           std::to_string(static_cast<int>(k));
}

TEST(InputScript, PointerStaysWhereItWasLastPutAndKeysPressOrHold) {
    std::string error;
    // The event for frame 4 is listed after the one for frame 5 on purpose: play follows frame
    // numbers, not the order in the array.
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 2, "pointer": "down", "x": 540, "y": 600},
        {"frame": 3, "pointer": "move", "x": 540, "y": 900},
        {"frame": 5, "pointer": "up"},
        {"frame": 4, "key": "space"},
        {"frame": 6, "hold": "w", "frames": 3}]})",
                                     error);
    ASSERT_TRUE(script) << error;
    // The hold starts on frame 6 and lasts 3 frames, so W is down for 6, 7 and 8 and lifts on 6 +
    // 3 = 9. That release counts as part of the script.
    EXPECT_EQ(script->lastFrame(), 9);
    // The release on frame 5 gives no position and takes 540,900 from the move on frame 3. A plain
    // key press lifts one frame later, so Space goes down on 4 and up on 5. Playing on to frame 10
    // shows that nothing follows the last release.
    EXPECT_EQ(
        Play(*script, 10),
        (std::vector<std::string>{Ev(2, T::PointerDown, 540, 600), Ev(3, T::PointerMove, 540, 900),
                                  Key(4, T::KeyDown, KeyCode::Space), Ev(5, T::PointerUp, 540, 900),
                                  Key(5, T::KeyUp, KeyCode::Space), Key(6, T::KeyDown, KeyCode::W),
                                  Key(9, T::KeyUp, KeyCode::W)}));
}

TEST(InputScript, MistakesAreReportedInOneLine) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Messages count events from 0 and name the first bad one: with two faulty events, only event
    // 0 is reported. The 1e300 case is valid JSON but beyond what a float can hold. In the last
    // case the hold would lift at the largest long long plus 1, which would overflow, so it is
    // refused while parsing.
    for (const Case& c : {
             Case{"[1, 2", "script: not valid JSON"},
             Case{R"({"event": []})", "script: expected an object with an \"events\" array"},
             Case{R"({"events": [{"pointer": "down"}]})",
                  "script: event 0: needs a \"frame\" of 1 or more"},
             Case{R"({"events": [{"frame": 0, "key": "space"}]})",
                  "script: event 0: needs a \"frame\" of 1 or more"},
             Case{R"({"events": [{"frame": 1, "key": "q"}]})",
                  "script: event 0: unknown key \"q\""},
             Case{R"({"events": [{"frame": 1}, {"frame": 2, "pointer": "press"}]})",
                  "script: event 0: needs exactly one of \"pointer\", \"key\", \"tap\" and "
                  "\"hold\""},
             Case{R"({"events": [{"frame": 2, "pointer": "press"}]})",
                  "script: event 0: \"pointer\" must be \"down\", \"move\" or \"up\""},
             Case{R"({"events": [{"frame": 2, "pointer": "down", "x": 3}]})",
                  "script: event 0: needs both \"x\" and \"y\""},
             Case{R"({"events": [{"frame": 2, "hold": "w"}]})",
                  "script: event 0: \"hold\" needs \"frames\" of 1 or more"},
             Case{R"({"events": [{"frame": 2, "tap": ""}]})",
                  "script: event 0: \"tap\" must name a widget"},
             Case{R"({"events": [{"frame": 2, "pointer": "down", "x": 1e300, "y": 3}]})",
                  "script: event 0: \"x\" and \"y\" must be numbers"},
             Case{R"({"events": [{"frame": 1, "key": "a"}, {"frame": 9223372036854775807,
                  "hold": "w", "frames": 1}]})",
                  "script: event 1: ends after the last frame a run can have"},
         }) {
        // Declared inside the loop so that a message left from one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(InputScript::Parse(c.json, error), nullptr) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(InputScript, DeepNestingIsRefusedBeforeItIsParsed) {
    // Wraps the inner text in that many arrays: a depth of 2 around "x" gives [[x]].
    const auto nested = [](int depth, const std::string& inner) {
        return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
    };
    const std::string deep = nested(100000, "");
    // The last text is only just too deep: 64 arrays inside the outer object make 65 levels
    // against a bound of 64. The other two are far over it, one at the top level and one as a
    // field's value.
    for (const std::string& text : {
             deep,
             R"({"events": [{"frame": 1, "key": )" + deep + "}]}",
             R"({"events": [], "x": )" + nested(kMaxJsonNesting, "") + "}",
         }) {
        std::string error;
        EXPECT_EQ(InputScript::Parse(text, error), nullptr);
        EXPECT_EQ(error, "script: nested deeper than 64 levels");
    }
    // Brackets inside strings are text, and a nesting within the bound is read.
    std::string error;
    // The outer object plus 62 arrays make 63 levels, which fits. The 500 brackets in the tap name
    // would break the bound if the check counted characters inside strings.
    EXPECT_TRUE(InputScript::Parse(R"({"events": [{"frame": 1, "tap": ")" + std::string(500, '[') +
                                       R"("}], "x": )" + nested(kMaxJsonNesting - 2, "") + "}",
                                   error))
        << error;
}

TEST(InputScript, ATapPressedOnTheLastFrameARunCanHaveLiftsOnThatFrame) {
    constexpr long long kLast = std::numeric_limits<long long>::max();
    // The first tap falls on the largest frame number, where a release one frame later would
    // overflow. The second is due on frame 5, but the first poll comes only at that largest frame,
    // so it is pressed late and meets the same limit.
    for (const char* text : {R"({"events": [{"frame": 9223372036854775807, "tap": "Go"}]})",
                             R"({"events": [{"frame": 5, "tap": "Go"}]})"}) {
        SCOPED_TRACE(text);
        std::string error;
        auto script = InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        // Gives the same point for any name, so finding 3,4 in the release shows that the position
        // came from the locator.
        script->SetWidgetLocator([](const std::string&) { return std::optional(Vec2(3, 4)); });
        InputState state;
        script->Poll(kLast, state);
        ASSERT_EQ(state.events().size(), 2u);
        EXPECT_EQ(state.events()[0].type, T::PointerDown);
        EXPECT_EQ(state.events()[1].type, T::PointerUp);
        EXPECT_EQ(state.events()[1].position, Vec2(3, 4));
        EXPECT_EQ(script->failure(), "");
    }
}

class InputScriptTap : public testing::UiTest {};

TEST_F(InputScriptTap, ATapPressesTheNamedWidgetAndAMissingOneFailsTheRun) {
    int taps = 0;
    auto* button =
        Add("Skill_Power", Vec2(100, 200), Vec2(80, 80))->gameObject().AddComponent<Button>();
    button->onClick.AddListener([&] { ++taps; });
    // The widget exists but is inactive, so the lookup by name must not return it.
    Add("Hidden", Vec2(300, 300), Vec2(80, 80))->gameObject().SetActive(false);

    std::string error;
    auto parsed = InputScript::Parse(
        R"({"events": [{"frame": 2, "tap": "Skill_Power"}, {"frame": 5, "tap": "Hidden"}]})",
        error);
    ASSERT_TRUE(parsed) << error;
    // Shared ownership lets the input service use the script while the test keeps a pointer for
    // reading failure().
    std::shared_ptr<InputScript> tapScript(std::move(parsed));
    tapScript->SetWidgetLocator(
        [this](const std::string& n) { return FindWidgetOnScreen(world, n); });
    world.Get<InputService>().SetSource(tapScript);
    // Frame 4 is late enough for the tap of frame 2 to be pressed and lifted, giving one click,
    // and still before the tap on frame 5 is looked up, so no failure is set yet.
    StepTo(4);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tapScript->failure(), "");
    StepTo(6);
    EXPECT_EQ(tapScript->failure(), "script: frame 5: no widget named \"Hidden\" on screen");
}

}  // namespace
}  // namespace engine
