/*
 * Checks what a placement's callback receives, and when, while placeholder ads are opened, tapped,
 * closed or left to run out. The fixture owns a world driven one fixed step at a time and a
 * scripted input source, and each test makes its own SDK from an optional JSON config. Callbacks
 * append to a list, so a missing answer and a repeated one both show up in the comparison. Screen
 * size, time scale and the sound switch are static state that the fixture sets or restores around
 * a test.
 */
#include "sdk/TestAds.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/LocalSdk.h"
#include "support/TempDir.h"

using Nuvo::ADResult;
using Nuvo::LocalSdk;
using Nuvo::PixelRect;
using Nuvo::TestAds;
using Nuvo::TestAdView;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = engine::Time::kFixedStep;

// What one placement's callback received.
struct Answers {
    std::vector<ADResult> results;
    // The lambda holds a pointer to this object, so the object must stay alive and in place for as
    // long as the SDK may still answer.
    Nuvo::AdCallback Callback() {
        return [this](ADResult r, const Nuvo::ADParam&) { results.push_back(r); };
    }
};

class TestAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch is static, so the earlier value is kept and TearDown can hand it on to the
        // next test.
        wasSoundOff = engine::Audio::soundOff();
        engine::Audio::SetSoundOff(true);
        engine::Screen::width = 1080;
        engine::Screen::height = 2340;
        world = std::make_unique<engine::World>();
        world->Get<engine::InputService>().SetSource(script);
    }
    void TearDown() override {
        // The world goes first, while the screen and time values it ran with are still in place.
        world.reset();
        engine::Audio::SetSoundOff(wasSoundOff);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        // One test stops time with a scale of 0; left like that, it would carry over into later
        // tests in the process.
        engine::Time::timeScale = 1.0f;
    }
    std::unique_ptr<LocalSdk> Make(bool showAds, const std::string& config = "") {
        if (!config.empty()) {
            fs::create_directories(fs::path(dir) / "sdk");
            // The stream is a temporary, closed at the end of this statement, so the config is on
            // disk before the SDK is made below.
            std::ofstream(fs::path(dir) / "sdk/local_sdk.json") << config;
        }
        LocalSdk::Options o;
        o.assetsDir = dir;
        o.showAds = showAds;
        return std::make_unique<LocalSdk>(o);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    // Averages two opposite corners, lower left (0) and upper right (2). Corners (240, 1854) and
    // (840, 2219) give (540, 2036.5).
    static engine::Vec2 CentreOf(engine::Component* widget) {
        const auto c = widget->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return engine::Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    }
    void Tap(engine::Vec2 at) {
        // Scripted for the coming frame, since the current one has already run; the steps that
        // follow carry the world past it.
        script->Tap(engine::Time::frameCount + 1, at);
        Step(3);
    }
    // Needs an SDK made with showAds on: testAds() is null for a headless one.
    int ViewsUp(LocalSdk& sdk) { return static_cast<int>(sdk.testAds()->OpenAds().size()); }
    bool AudioPaused() { return world->Get<engine::Audio>().paused(); }

    testsupport::TempDir temp{"mine-test-ads"};
    // Initialised from temp, so it has to stay declared after it.
    std::string dir = temp.string();
    bool wasSoundOff = false;
    std::unique_ptr<engine::World> world;
    // Shared with the world's input service, so that Tap can add to the script after SetUp has
    // handed it over.
    std::shared_ptr<engine::ScriptedInputSource> script =
        std::make_shared<engine::ScriptedInputSource>();
};

// Runs the same expectations headless and with ads shown, because the answers must not depend on
// drawing.
TEST_F(TestAdsTest, NotReadyAndFailingPlacementsAnswerAtOnceAndShowNothing) {
    const std::string config =
        R"({"ads":{"notReady":["gift_mfzs","banner","load_msg"],"failing":["dj_mfzs"]}})";
    for (bool showAds : {false, true}) {
        SCOPED_TRACE(showAds);
        auto sdk = Make(showAds, config);
        EXPECT_FALSE(sdk->IsAdReady("gift_mfzs"));
        // A failing placement still reports itself ready; the failure comes out when it is opened.
        EXPECT_TRUE(sdk->IsAdReady("dj_mfzs"));
        EXPECT_TRUE(sdk->IsAdReady("box_mfzs"));

        Answers notReady, failing;
        sdk->OpenAd("gift_mfzs", notReady.Callback());
        sdk->OpenAd("dj_mfzs", failing.Callback());
        sdk->OpenYsAd("load_msg", 600, 300, 0, 0, 1080, 1920);
        EXPECT_EQ(notReady.results, std::vector<ADResult>{ADResult::NotReady});
        EXPECT_EQ(failing.results, std::vector<ADResult>{ADResult::Failed});

        // A banner opens even when it is not ready yet.
        Answers banner;
        sdk->OpenAd("banner", banner.Callback());
        EXPECT_EQ(banner.results, std::vector<ADResult>{ADResult::Success});
        // Gives a late second answer the chance to arrive before the counts are checked again.
        Step(2);
        EXPECT_EQ(notReady.results.size(), 1u);
        EXPECT_EQ(failing.results.size(), 1u);
        if (showAds) {
            // The banner is the one view up, so the two refused placements and the native ad that
            // was not ready left nothing behind.
            ASSERT_EQ(ViewsUp(*sdk), 1);
            EXPECT_EQ(sdk->testAds()->OpenAds()[0]->kind(), TestAdView::Kind::Banner);
            sdk->CloseAd("banner");
        }
    }
}

// Covers both cases with nothing to draw on: ads switched off, and ads switched on with no world
// alive. Each placement asked with a callback answers Success before OpenAd returns, with no step
// in between.
TEST_F(TestAdsTest, HeadlessOrWithoutAWorldEveryAdAnswersAtOnceWithoutDrawing) {
    auto headless = Make(false);
    Answers video, plaque;
    headless->OpenAd("gift_mfzs", video.Callback());
    headless->OpenAd("level_win", plaque.Callback());
    headless->OpenYsAd("mini_video", 300, 300, 10, 10, 1080, 1920);
    EXPECT_EQ(video.results, std::vector<ADResult>{ADResult::Success});
    EXPECT_EQ(plaque.results, std::vector<ADResult>{ADResult::Success});
    EXPECT_EQ(headless->testAds(), nullptr);
    EXPECT_EQ(world->Find("TestAds"), nullptr);

    // From here on the fixture has no world, so Step and AudioPaused must not be used in the rest
    // of this test.
    world.reset();
    auto windowed = Make(true);
    Answers noWorld;
    windowed->OpenAd("gift_mfzs", noWorld.Callback());
    EXPECT_EQ(noWorld.results, std::vector<ADResult>{ADResult::Success});
}

// Follows a three-second video frame by frame to its end and checks that the answer comes on the
// last frame, once, and that the sound and the placement are released afterwards.
TEST_F(TestAdsTest, AVideoThatRunsOutSucceedsOnceInRealTimeWithTheSoundHeld) {
    auto sdk = Make(true, R"({"ads":{"videoSeconds":3}})");
    Answers answers;
    sdk->OpenAd("gift_mfzs", answers.Callback());
    TestAdView* view = sdk->testAds()->Find("gift_mfzs");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind(), TestAdView::Kind::Video);
    const engine::Rect area = view->area();
    EXPECT_EQ(area.min(), engine::Vec2(0.0f));
    EXPECT_EQ(area.size(), engine::Vec2(1080.0f, 2340.0f));
    EXPECT_TRUE(AudioPaused());
    EXPECT_FALSE(sdk->IsAdReady("gift_mfzs"));  // up already

    engine::Time::timeScale = 0.0f;  // the game stands still; the ad does not
    auto* countdown = view->gameObject().transform().Find("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->gameObject().GetComponent<engine::Text>()->text, "3 秒");
    // 61 frames are just over one second, leaving about 1.98 s, which the text rounds up to 2. The
    // extra frame keeps the check off the exact boundary.
    Step(61);
    EXPECT_EQ(countdown->gameObject().GetComponent<engine::Text>()->text, "2 秒");
    Step(118);  // 179 frames: one short of three seconds
    EXPECT_TRUE(answers.results.empty());
    // Frame 61 + 118 + 1 = 180, which is 3 s at 60 frames a second.
    Step(1);
    EXPECT_EQ(answers.results, std::vector<ADResult>{ADResult::Success});
    // Two more seconds in which a timer still running would answer again.
    Step(120);
    EXPECT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(ViewsUp(*sdk), 0);
    EXPECT_EQ(world->Find("TestAd gift_mfzs"), nullptr);
    EXPECT_FALSE(AudioPaused());
    EXPECT_TRUE(sdk->IsAdReady("gift_mfzs"));
}

// Puts a full-screen game button under the video, to tell a tap the ad swallows from one that
// falls through to the game.
TEST_F(TestAdsTest, AVideoClosedEarlyFailsOnceAndTheTapReachesNothingUnderIt) {
    // A game button covering the screen on an ordinary canvas.
    engine::GameObject* game = world->CreateGameObject("GameCanvas");
    game->AddComponent<engine::Canvas>();
    game->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* under = world->CreateGameObject("Under", &game->transform());
    // Anchors at opposite corners with a size delta of zero stretch the button over the whole
    // canvas.
    under->AddComponent<engine::RectTransform>()->SetAnchors(engine::Vec2(0.0f),
                                                             engine::Vec2(1.0f));
    under->GetComponent<engine::RectTransform>()->SetSizeDelta(engine::Vec2(0.0f));
    under->AddComponent<engine::Image>();
    int gameTaps = 0;
    under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++gameTaps; });

    auto sdk = Make(true);
    Answers answers;
    sdk->OpenAd("skin_mfzs", answers.Callback());
    // Half a second in, well before the video would end by itself, so the result below can come
    // from the close button alone.
    Step(30);
    TestAdView* view = sdk->testAds()->Find("skin_mfzs");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->closeButton(), nullptr);
    Tap(engine::Vec2(540.0f, 1170.0f));  // on the panel, not its button
    EXPECT_TRUE(answers.results.empty());
    Tap(CentreOf(view->closeButton()));
    EXPECT_EQ(answers.results, std::vector<ADResult>{ADResult::Failed});
    EXPECT_EQ(gameTaps, 0);
    EXPECT_FALSE(AudioPaused());
    // 400 frames are about 6.7 s, longer than a default video of 5 s, so a countdown that outlived
    // the closing would add a second answer.
    Step(400);
    EXPECT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(ViewsUp(*sdk), 0);

    // Without the ad, the game's button takes taps again.
    Tap(engine::Vec2(540.0f, 1170.0f));
    EXPECT_EQ(gameTaps, 1);
}

// Closing means different things by kind: an interstitial closed by the player has succeeded,
// while a video ended before its time has failed.
TEST_F(TestAdsTest, InterstitialsSucceedWhenClosedAndCloseAdEndsAVideoAsFailed) {
    auto sdk = Make(true);
    Answers plaque, video;
    sdk->OpenAd("level_win", plaque.Callback());
    TestAdView* view = sdk->testAds()->Find("level_win");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind(), TestAdView::Kind::Interstitial);
    const engine::Rect a = view->area();
    // All four sides lie strictly inside the screen, unlike a video, whose area is the full
    // screen.
    EXPECT_GT(a.x, 0.0f);
    EXPECT_GT(a.y, 0.0f);
    EXPECT_LT(a.max().x, 1080.0f);
    EXPECT_LT(a.max().y, 2340.0f);
    // Ten seconds, twice a default video, without an answer: an interstitial has no countdown that
    // closes it.
    Step(600);
    EXPECT_TRUE(plaque.results.empty());  // waits for the player
    Tap(CentreOf(view->closeButton()));
    EXPECT_EQ(plaque.results, std::vector<ADResult>{ADResult::Success});

    sdk->OpenAd("upgrade_dj_mfzs", video.Callback());
    Step(10);
    sdk->CloseAd("upgrade_dj_mfzs");
    // Checked without a step in between: CloseAd gives the answer before it returns.
    EXPECT_EQ(video.results, std::vector<ADResult>{ADResult::Failed});
    Step(400);
    EXPECT_EQ(video.results.size(), 1u);
    EXPECT_FALSE(AudioPaused());
}

// One request in reference-canvas units and the pixel rectangle it should become on a screen 1080
// wide and screenHeight high.
struct NativeCase {
    int screenHeight;
    int width, height, x, y, referenceWidth, referenceHeight;
    PixelRect expected;  // origin top left
};

// Checks the rectangle twice for each case: as computed by NativeRect, and as the corners of the
// view that is really placed in the world.
TEST_F(TestAdsTest, NativeAdsCoverTheirRectangleScaledToTheScreen) {
    // Each axis scales by screen size over reference size, and fractions are cut off. In the first
    // case the vertical scale is 2340 / 1920 = 1.21875, so y 100 becomes 121.875, then 121, and
    // height 300 becomes 365.625, then 365. A height of 0 reaches to the bottom of the screen:
    // 2340 - 1180 = 1160.
    const NativeCase cases[] = {
        // a 1080 × 1920 canvas rectangle
        {2340, 600, 300, 240, 100, 1080, 1920, {240, 121, 600, 365}},
        {1600, 600, 300, 240, 100, 1080, 1920, {240, 83, 600, 250}},
        // the square of the loading popup and the bottom strip, given in screen pixels
        {2340, 1040, 1040, 20, 1280, 1080, 2340, {20, 1280, 1040, 1040}},
        {2340, 1080, 0, 0, 1180, 1080, 2340, {0, 1180, 1080, 1160}},
        {1600, 1080, 0, 0, 800, 1080, 1600, {0, 800, 1080, 800}},
    };
    auto sdk = Make(true);
    for (const NativeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenHeight << " " << c.x << "," << c.y);
        // Set before the ad is opened, so that the placed view and the direct NativeRect call work
        // from the same screen.
        engine::Screen::height = c.screenHeight;
        EXPECT_EQ(TestAds::NativeRect(c.width, c.height, c.x, c.y, c.referenceWidth,
                                      c.referenceHeight, 1080, c.screenHeight),
                  c.expected);
        sdk->OpenYsAd("load_msg", c.width, c.height, c.x, c.y, c.referenceWidth, c.referenceHeight);
        Step();
        ASSERT_EQ(ViewsUp(*sdk), 1);  // each one replaces the one before
        TestAdView* view = sdk->testAds()->Find("load_msg");
        const auto corners =
            view->GetComponent<engine::RectTransform>()->GetWorldCorners();  // lower left first
        EXPECT_FLOAT_EQ(corners[0].x, float(c.expected.x));
        // World corners count up from the bottom while the expected rectangle counts down from the
        // top: 2340 - 121 - 365 = 1854.
        EXPECT_FLOAT_EQ(corners[0].y, float(c.screenHeight - c.expected.y - c.expected.height));
        EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, float(c.expected.width));
        EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, float(c.expected.height));
        EXPECT_TRUE(sdk->IsAdReady("load_msg"));  // a native ad may be placed again
    }
    // A reference width of 0 gives no scale to work with, so there is no rectangle; a negative
    // width, next, is refused as well, although a height of 0 is accepted.
    EXPECT_EQ(TestAds::NativeRect(100, 100, 0, 0, 0, 1920, 1080, 2340), std::nullopt);
    EXPECT_EQ(TestAds::NativeRect(-5, 100, 0, 0, 1080, 1920, 1080, 2340), std::nullopt);
}

// Neither a native ad nor a banner holds the sound, and both stay up until CloseAd is called for
// their placement.
TEST_F(TestAdsTest, PlaceholdersFollowTheScreenAndCloseAdRemovesThem) {
    auto sdk = Make(true);
    sdk->OpenYsAd("mini_video", 300, 300, 700, 200, 1080, 1920);
    sdk->OpenAd("banner", {});
    // Opening the banner again while it is up adds no second view, so two views are counted below,
    // not three. The empty callback must be accepted too.
    sdk->OpenAd("banner", {});
    Step();
    EXPECT_EQ(ViewsUp(*sdk), 2);
    EXPECT_FALSE(AudioPaused());
    TestAdView* corner = sdk->testAds()->Find("mini_video");
    TestAdView* banner = sdk->testAds()->Find("banner");
    EXPECT_EQ(corner->closeButton(), nullptr);
    EXPECT_EQ(banner->area().min(), engine::Vec2(0.0f));
    EXPECT_FLOAT_EQ(banner->area().width, 1080.0f);

    // The screen changes under ads that are already open; one step is enough for the view to take
    // its new place.
    engine::Screen::height = 1600;
    Step();
    // With a scale of 1600 / 1920, y 200 becomes 166 and height 300 becomes 250, so the lower edge
    // is at 1184.
    EXPECT_EQ(corner->area().y, float(1600 - 166 - 250));

    sdk->CloseAd("mini_video");
    Step();
    ASSERT_EQ(ViewsUp(*sdk), 1);
    EXPECT_EQ(sdk->testAds()->OpenAds()[0]->placement(), "banner");
    sdk->CloseAd("banner");
    Step();
    EXPECT_EQ(ViewsUp(*sdk), 0);
}

// Clearing the world takes the view away without an answer. The SDK must then let go of the sound
// and be able to show another ad in the same world.
TEST_F(TestAdsTest, AVideoClearedWithItsSceneDropsItsResultAndTheNextAdStillShows) {
    auto sdk = Make(true);
    Answers gone, next;
    sdk->OpenAd("gift_mfzs", gone.Callback());
    Step(10);
    world->Clear();
    // Longer than the 5 s video, so an answer that was merely late would be caught.
    Step(400);
    EXPECT_TRUE(gone.results.empty());
    EXPECT_FALSE(AudioPaused());

    sdk->OpenAd("mission_mfzs", next.Callback());
    ASSERT_NE(sdk->testAds()->Find("mission_mfzs"), nullptr);
    // The default video lasts 5 s, or 300 frames; one more allows for rounding in the summed
    // steps.
    Step(5 * 60 + 1);
    EXPECT_EQ(next.results, std::vector<ADResult>{ADResult::Success});
}

}  // namespace
