/*
 * Checks the speed-up offer: when its popup appears, what holds it back, and how long a watched
 * video keeps the boost on. Time is moved on by stepping the scene, and the results are read from
 * the popup, the log, the stored AddSpeed value and the recording SDK. The pause starts counting
 * only once the tutorial is over, and starts again after each closing.
 */
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/economy/DataPrefabs.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/rewards/AddSpeed.h"
#include "game/services/NetServe.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using engine::PlayerPrefs;

AddSpeed& Offer() {
    auto* offer = UIManager::instance->gameObject().GetComponentInChildren<AddSpeed>(true);
    EXPECT_NE(offer, nullptr);
    return *offer;
}

// Matches a whole log line, not a part of it, so the number of seconds in the message is checked
// too.
bool Logged(const std::string& line) {
    const auto& lines = engine::Log::Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == line; });
}

TEST_F(RewardsTest, TheOfferWaitsForTheEndOfTheTutorial) {
    Start();
    AddSpeed& offer = Offer();
    // Five times the default pause of 40 s, so only the unfinished tutorial can be holding the
    // offer back.
    Seconds(200.0f);
    EXPECT_FALSE(offer.IsShowing());
    EXPECT_TRUE(Logged("等待引导"));
    EXPECT_FALSE(Logged("等待其他页面关闭"));

    PlayerPrefs::SetInt("Guide", 1);
    // Checks at 39.5 s and 40.5 s bracket the 40 s pause.
    Seconds(39.5f);
    EXPECT_FALSE(offer.IsShowing());
    Seconds(1.0f);
    EXPECT_TRUE(offer.IsShowing()) << "the default pause after the tutorial ends";
    EXPECT_TRUE(Logged("等待Time：40"));
}

TEST_F(RewardsTest, TheOfferComesOnePauseAfterEachClosingAndNeverOverAnotherPopup) {
    PlayerPrefs::SetInt("Guide", 1);
    Build();
    AddSpeed& offer = Offer();
    // Set after the scene is built but before its first frame, so that the very first pause
    // already uses it.
    NetServe::showAdPlaqueInterval_Time = 60.0f;  // the remote interval
    Step();
    Seconds(59.5f);
    EXPECT_FALSE(offer.IsShowing());
    // Stops on the frame the offer appears, so the close button's delay is timed from there: still
    // hidden after 1.4 s, shown by 1.6 s.
    ASSERT_TRUE(StepUntil([&offer] { return offer.IsShowing(); }, 60));
    EXPECT_TRUE(Logged("等待Time：60"));
    EXPECT_FALSE(offer.CloseBtn->gameObject().activeSelf()) << "no closing at once";
    Seconds(1.4f);
    EXPECT_FALSE(offer.CloseBtn->gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(offer.CloseBtn->gameObject().activeSelf());

    offer.CloseBtn->onClick.Invoke();
    EXPECT_FALSE(offer.IsShowing());
    UIManager::instance->OnOffSettingPopup();  // the settings open during the pause
    // Longer than the 60 s pause, so the offer is due and only the open settings keep it away.
    Seconds(61.0f);
    EXPECT_FALSE(offer.IsShowing()) << "waits for the settings";
    UIManager::instance->OnOffSettingPopup();
    Step(2);
    EXPECT_TRUE(offer.IsShowing());
    EXPECT_GE(AdsOpened("active_plaqueA"), 1);
}

TEST_F(RewardsTest, AWatchedOfferRunsTheSpeedUpFor121TicksAfterTheLastVideo) {
    PlayerPrefs::SetInt("Guide", 1);
    RewardManager& rm = Start();
    AddSpeed& offer = Offer();
    Player& avatar = *PlayerController::instance->_player;
    EXPECT_FALSE(DataPrefabs::GetBool("AddSpeed"));

    Sdk().adResult = Nuvo::ADResult::Failed;
    // Nothing is granted, yet the SDK still records an opened video, which is why two are counted
    // further down.
    offer.GetReward();
    EXPECT_FALSE(offer.IsSpeedUpRunning());
    EXPECT_FALSE(DataPrefabs::GetBool("AddSpeed"));

    Sdk().adResult = Nuvo::ADResult::Success;
    Seconds(41.0f);
    ASSERT_TRUE(offer.IsShowing());
    offer.RewardBtn->onClick.Invoke();
    EXPECT_EQ(AdsOpened("box_mfzs"), 2) << "the failed one and this one";
    EXPECT_FALSE(offer.IsShowing()) << "closed after the video";
    EXPECT_EQ(DataPrefabs::GetString("AddSpeed"), "True");
    EXPECT_TRUE(HasEvent("self_buff", "speed", "2"));
    Seconds(30.0f);
    offer.GetReward();
    // This is 150.5 s after the first video, well past its 121 ticks, so the second video must
    // have started the count afresh. One more second makes 121.5 and ends it.
    Seconds(120.5f);
    EXPECT_EQ(DataPrefabs::GetString("AddSpeed"), "True");
    Seconds(1.0f);
    EXPECT_EQ(DataPrefabs::GetString("AddSpeed"), "False");
    EXPECT_FALSE(offer.IsSpeedUpRunning());
    EXPECT_TRUE(avatar.isSkate()) << "the owned skate stays on";
    EXPECT_FALSE(rm.IsRewardPlaying(RVType::Skate));
}

}  // namespace
