/*
 * Checks the AD functions by the exact calls, events and log lines they leave in a recording SDK,
 * so no real ad is shown. Most tests set the shared switches first (the stored Guide value, the
 * skip flag, the network flags, the SDK's readiness), call AD directly or through a button
 * component, then compare strings in order. Delays and check loops run on simulated time, which
 * passes only while a test steps the world. The geometry tests fix the number order of the
 * placement strings: width, height, left, top, then screen width and height.
 */
#include "game/services/AD.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ADUiShow.h"
#include "game/services/CheckADUiShow.h"
#include "game/services/NetServe.h"
#include "game/services/ShowInterstitialButton.h"
#include "game/util/CoroutinesMng.h"
#include "sdk/RecordingSdk.h"
#include "support/FixedSteps.h"
#include "support/HeadlessGame.h"
#include "support/TempStore.h"

using engine::PlayerPrefs;

namespace {

class ADTest : public testing::Test {
protected:
    void SetUp() override {
        world_.CreateGameObject("CoroutinesMng")->AddComponent<CoroutinesMng>();
    }
    void Seconds(float s) { testsupport::StepSeconds(world_, s); }
    static bool Logged(const std::string& line) { return testsupport::LogCapture::Has(line); }
    // Keeps the recorded calls that start with the prefix, in call order. The match is at position
    // 0, so "OpenAd:" picks up neither "OpenYsAd:" nor "CloseAd:" entries.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : sdk_->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    testsupport::HeadlessGame env_{3};
    TempStore store_;
    engine::World world_;
    // Taken from env_, so env_ has to stay declared above it: members are initialised in
    // declaration order.
    Nuvo::RecordingSdk* sdk_ = &env_.sdk();
};

// A value without a name is written as its number, as the cast of 99 shows.
TEST_F(ADTest, PlacementNamesAreTheMemberIdentifiers) {
    EXPECT_EQ(ToString(ADName::None), "None");
    EXPECT_EQ(ToString(ADName::level_win), "level_win");
    EXPECT_EQ(ToString(ADName::upgrade_dj_mfzs), "upgrade_dj_mfzs");
    EXPECT_EQ(ToString(static_cast<ADName>(99)), "99");
}

TEST_F(ADTest, BeforeTheTutorialEndsNoInterstitialIsRequestedButOtherAdsAre) {
    AD::OpenPlaque(ADName::level_win);
    AD::DelayOpenPlaque(ADName::level_fail);
    // Long enough for a delayed interstitial to have fired: the next test finds the delay between
    // 1.2 and 1.3 seconds. The one asked for here was therefore dropped, not just late.
    Seconds(2.0f);
    EXPECT_TRUE(Calls("OpenAd:level").empty());
    int successes = 0;
    AD::OpenVideo(ADName::gift_mfzs, [&] { ++successes; });
    AD::OpenBanner();
    // A null rect leaves no "OpenAd:" entry, so the list below holds just the video and the
    // banner.
    AD::OpenMSGRect(nullptr);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Calls("OpenAd:"), (std::vector<std::string>{"OpenAd:gift_mfzs", "OpenAd:banner"}));

    PlayerPrefs::SetInt("Guide", 1);
    AD::OpenPlaque(ADName::level_win);
    EXPECT_EQ(Calls("OpenAd:level_win").size(), 1u);
    EXPECT_TRUE(Logged("=========> OpenPlaque level_win"));
}

// Guide is looked at when the delayed ad is asked for, not when it fires: setting it back to 0 or
// turning the skip flag on afterwards does not stop the request. The time scale of 0 shows that
// the wait does not follow game time.
TEST_F(ADTest, ADelayedInterstitialFiresAfterItsRealTimeDelayWhateverChangesMeanwhile) {
    PlayerPrefs::SetInt("Guide", 1);
    engine::Time::timeScale = 0.0f;
    AD::DelayOpenPlaque(ADName::level_fail);
    PlayerPrefs::SetInt("Guide", 0);
    AD::isSkipVideo = true;
    Seconds(1.2f);
    EXPECT_TRUE(Calls("OpenAd:").empty());
    Seconds(0.1f);
    EXPECT_EQ(Calls("OpenAd:"), (std::vector<std::string>{"OpenAd:level_fail"}));
}

TEST_F(ADTest, AVideoRunsTheActionOfItsOutcomeAndReportsAWatchedOne) {
    struct Case {
        Nuvo::ADResult result;
        bool ready;
        bool withSuccess;
        const char* ran;  // "" for none
        bool event;
    };
    // In the second row the video is watched but no success action is given, and then no event is
    // reported either. In the last row the ad is not ready, so the prepared Success result plays
    // no part and the notLoaded action runs.
    const Case cases[] = {
        {Nuvo::ADResult::Success, true, true, "success", true},
        {Nuvo::ADResult::Success, true, false, "", false},
        {Nuvo::ADResult::Failed, true, true, "failed", false},
        {Nuvo::ADResult::Success, false, true, "notLoaded", false},
    };
    for (const Case& c : cases) {
        // The event list grows across rounds, so it is emptied for the size check to count this
        // case alone.
        sdk_->events.clear();
        sdk_->adResult = c.result;
        sdk_->adReady = c.ready;
        std::string ran;
        AD::Action success;
        // Without this assignment success stays an empty function, which is how OpenVideo learns
        // that there is nothing to run.
        if (c.withSuccess) success = [&] { ran += "success"; };
        AD::OpenVideo(
            ADName::skin_mfzs, success, [&] { ran += "failed"; }, [&] { ran += "notLoaded"; });
        EXPECT_EQ(ran, c.ran);
        ASSERT_EQ(sdk_->events.size(), c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_EQ(sdk_->events[0].id, "ad_video_ready");
            EXPECT_EQ(sdk_->events[0].map, (Nuvo::EventMap{{"ad_pos", "skin_mfzs"}}));
        }
    }
}

// With skipping on, a video runs its success action inside the call and still reports its event,
// but no ad request reaches the SDK. Interstitial, banner and load message are dropped as well;
// the corner ad is the only one that gets through.
TEST_F(ADTest, SkippingWatchesVideosAtOnceAndStillShowsTheCornerAd) {
    AD::SetSkipVideo();
    EXPECT_TRUE(AD::SkipAD());
    bool ran = false;
    AD::OpenVideo(ADName::dj_mfzs, [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(sdk_->events.size(), 1u);
    EXPECT_TRUE(AD::IsVideoReady(ADName::dj_mfzs));
    // Guide is set so that skipping, not the unfinished tutorial, is what holds the interstitial
    // back.
    PlayerPrefs::SetInt("Guide", 1);
    AD::OpenPlaque(ADName::level_win);
    AD::OpenBanner();
    AD::OpenLoadMsg();
    // The arguments are left, top, width, height and the screen size, while the recorded call puts
    // the size first: 10, 20, 30, 40 becomes 30,40,10,20.
    AD::OpenHutui(10.0f, 20.0f, 30.0f, 40.0f, 1080.0f, 1920.0f);
    EXPECT_TRUE(Calls("OpenAd:").empty());
    EXPECT_EQ(sdk_->calls, (std::vector<std::string>{"OpenYsAd:mini_video:30,40,10,20,1080,1920"}));
}

// The second OpenBanner makes no call because the banner already counts as showing. CloseBanner
// clears that state, and only then does a new request go out.
TEST_F(ADTest, TheBannerIsRequestedOnceUntilClosed) {
    AD::OpenBanner();
    AD::OpenBanner();
    EXPECT_TRUE(AD::isBannerShowing());
    AD::CloseBanner();
    EXPECT_FALSE(AD::isBannerShowing());
    AD::OpenBanner();
    EXPECT_EQ(sdk_->calls,
              (std::vector<std::string>{"OpenAd:banner", "CloseAd:banner", "OpenAd:banner"}));
}

TEST_F(ADTest, NativeAdsPlacedByScreenGeometry) {
    struct Case {
        int w, h;
        const char* loadMsg;
        const char* bottom;
    };
    // The load message is a square of 1040 with 20 left free at the sides and below: 1280 + 1040 +
    // 20 = 2340 and 540 + 1040 + 20 = 1600. The bottom ad spans the full width with height 0, and
    // its top lies 1160 above the lower edge on the tall screen but 800 on the short one, so that
    // distance is not fixed.
    const Case cases[] = {
        {1080, 2340, "OpenYsAd:load_msg:1040,1040,20,1280,1080,2340",
         "OpenYsAd:load_msg:1080,0,0,1180,1080,2340"},
        {1080, 1600, "OpenYsAd:load_msg:1040,1040,20,540,1080,1600",
         "OpenYsAd:load_msg:1080,0,0,800,1080,1600"},
    };
    for (const Case& c : cases) {
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        sdk_->calls.clear();
        AD::OpenLoadMsg();
        AD::OpenBottomMSG();
        EXPECT_EQ(Calls("OpenYsAd:"), (std::vector<std::string>{c.loadMsg, c.bottom}));
    }
    sdk_->adReady = false;
    AD::OpenBottomMSG();
    EXPECT_TRUE(Logged("load_msg广告未就绪"));
}

TEST_F(ADTest, TheCornerAdCoversItsFrameMeasuredFromTheTopOfTheCanvas) {
    engine::Screen::width = 540;
    engine::Screen::height = 1170;
    engine::GameObject* root = world_.CreateGameObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* frame = world_.CreateGameObject("adHt", &root->transform());
    auto* rt = frame->AddComponent<engine::RectTransform>();
    // Anchor and pivot both sit in the top right corner, so the frame's right edge is 30 and its
    // top 100 units inside the canvas. The left edge is 1080 - 30 - 200 = 850, which gives
    // 200,300,850,100. The numbers are canvas units, twice the 540×1170 pixels of this screen.
    rt->SetAnchors(engine::Vec2(1.0f, 1.0f));
    rt->SetPivot(engine::Vec2(1.0f, 1.0f));
    rt->SetSizeDelta({200.0f, 300.0f});
    rt->SetAnchoredPosition({-30.0f, -100.0f});
    world_.Step(engine::Time::kFixedStep);  // the canvas fits the 1080×2340-unit screen
    AD::OpenHutui(rt);
    EXPECT_TRUE(AD::isShowingHuTui);
    AD::CloseHutui();
    EXPECT_FALSE(AD::isShowingHuTui);
    EXPECT_EQ(sdk_->calls,
              (std::vector<std::string>{"OpenYsAd:mini_video:200,300,850,100,1080,2340",
                                        "CloseAd:mini_video"}));
    EXPECT_TRUE(Logged("=========> AD OpenHutui"));
    EXPECT_TRUE(Logged("=========> AD CloseHutui"));
}

// Level 0 stops before the SDK is asked anything. For level 3 the SDK is first asked whether the
// placement is open at that level, then the ad is requested. Guide is not set here, so this path
// does not wait for the tutorial as OpenPlaque does.
TEST_F(ADTest, PlaquesByLevelNeedALevelAboveZero) {
    AD::OpenPlaque_byLevel(ADName::level_win, 0);
    EXPECT_TRUE(sdk_->calls.empty());
    AD::OpenPlaque_byLevel(ADName::level_win, 3);
    EXPECT_EQ(sdk_->calls,
              (std::vector<std::string>{"IsAdBeOpenInLevel:level_win:3", "OpenAd:level_win"}));
}

TEST_F(ADTest, AdButtonsFollowTheNetworkAndTheVideoReadiness) {
    engine::GameObject* button = world_.CreateGameObject("VideoButton");
    engine::GameObject* icon = world_.CreateGameObject("VideoIcon");
    engine::GameObject* holder = world_.CreateGameObject("Holder");
    // The component is added to an inactive object so that its fields are filled before it first
    // looks. Each later switch off and on makes it look again, at once and without a frame step.
    holder->SetActive(false);
    auto* show = holder->AddComponent<ADUiShow>();
    show->AdButtons = {button};
    show->CloseObj = {icon};
    show->isCeckVideoReday = true;
    show->adName = ADName::skin_mfzs;

    NetServe::isHaveNet = false;
    NetServe::isVideoIconShow = false;
    holder->SetActive(true);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(icon->activeSelf());  // without network the icon switch is not read

    NetServe::isHaveNet = true;
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(icon->activeSelf());

    // Network alone is not enough: with isCeckVideoReday set, an unready video hides the button
    // too.
    sdk_->adReady = false;
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(button->activeSelf());
}

// The wait depends on what the last look found: 30 seconds without network, 100 after a look that
// showed the button. Changes in between stay unseen until the next look.
TEST_F(ADTest, TheCheckLoopLooksAgainThirtySecondsAfterFindingNoNetwork) {
    engine::GameObject* button = world_.CreateGameObject("VideoButton");
    NetServe::isHaveNet = false;
    engine::GameObject* holder = world_.CreateGameObject("Holder");
    holder->SetActive(false);
    auto* check = holder->AddComponent<CheckADUiShow>();
    check->AdButtons = {button};
    check->isCeckVideoReday = true;
    check->adName = ADName::gift_mfzs;
    holder->SetActive(true);
    world_.Step(engine::Time::kFixedStep);
    EXPECT_FALSE(button->activeSelf());
    NetServe::isHaveNet = true;
    Seconds(29.8f);
    EXPECT_FALSE(button->activeSelf());
    Seconds(0.3f);
    EXPECT_TRUE(button->activeSelf());
    sdk_->adReady = false;  // next look 100 s later
    // The second look came about 30 seconds in, so the third is due near 130. These 99 seconds end
    // at about 129.1 and the next 1.1 at about 130.2, one on each side of it.
    Seconds(99.0f);
    EXPECT_TRUE(button->activeSelf());
    Seconds(1.1f);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(ADTest, AnInterstitialButtonAsksOnTapExceptOnOppoWhenChecked) {
    // With the tutorial finished, the Oppo check is the only thing left that can hold the ad back.
    // The second press shows this: the channel is still Oppo, but the check is off.
    PlayerPrefs::SetInt("Guide", 1);
    engine::GameObject* go = world_.CreateGameObject("Plaque");
    auto* button = go->AddComponent<engine::Button>();
    auto* plaque = go->AddComponent<ShowInterstitialButton>();
    plaque->adName = ADName::exit_game;
    plaque->isCheckOppo = true;
    NetServe::isOppoChanel = true;
    button->Press();
    EXPECT_TRUE(sdk_->calls.empty());
    plaque->isCheckOppo = false;
    button->Press();
    EXPECT_EQ(sdk_->calls, (std::vector<std::string>{"OpenAd:exit_game"}));
}

}  // namespace
