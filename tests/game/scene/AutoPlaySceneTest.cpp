// The autoplay bot in the whole game scene, where the popups, the upgrade panel and the shops
// are the real ones and every tap goes through the event system.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/InputService.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/rewards/AddSpeed.h"
#include "game/scene/AutoPlay.h"
#include "game/services/NetServe.h"
#include "game/ui/UIManager.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using engine::PlayerPrefs;

class AutoPlaySceneTest : public RewardsTest {
protected:
    // A scene after the tutorial, played by the bot.
    void Play(AutoPlay::Options options = {}) {
        PlayerPrefs::SetInt("Guide", 1);
        Start();
        bot = std::make_shared<AutoPlay>(*world, options);
        world->Get<engine::InputService>().SetSource(bot);
        watch = [this] { ASSERT_EQ(bot->failure(), ""); };
    }
    static AddSpeed& Offer() {
        return *UIManager::instance->gameObject().GetComponentInChildren<AddSpeed>(true);
    }
    static bool Shown(Images i) {
        return UIManager::instance->image(i)->gameObject().activeInHierarchy();
    }

    std::shared_ptr<AutoPlay> bot;
};

TEST_F(AutoPlaySceneTest, TheSpeedUpOfferIsClosedAndNeverTappedThroughWhileItsCloseIsHidden) {
    Play();
    AddSpeed& offer = Offer();
    float& pause = NetServe::showAdPlaqueInterval_Time;  // the remote interval
    pause = 1000.0f;
    int videoTaps = 0, closeTaps = 0;
    offer.RewardBtn->onClick.AddListener([&] { ++videoTaps; });
    offer.CloseBtn->onClick.AddListener([&] { ++closeTaps; });
    // Power far along, so that Bag, the middle card right under the offer's video button, is
    // the upgrade the bot goes for.
    DataManager& dm = *DataManager::instance;
    dm.PlayerDatas.PowerSkill = 15;
    dm.AddGold(dm.GetSkillCost(1) * 20.0);
    ASSERT_FALSE(dm.IsEnoughGold(0));
    const int bag = dm.PlayerDatas.BagSkill;
    // The offer rises just before the miner walks into the upgrade zone, whose panel would
    // open under it.
    bool raised = false;
    watch = [&] {
        ASSERT_EQ(bot->failure(), "");
        if (raised || bot->goal() != AutoPlay::Goal::Upgrade || !bot->target()) return;
        engine::Vec3 to = bot->target()->transform().position() - MinerPos();
        to.y = 0.0f;
        if (glm::length(to) > 3.5f) return;
        pause = 0.0f;
        offer.close();  // shows again after the pause
        raised = true;
    };
    ASSERT_TRUE(StepUntil([&] { return raised; }, 3600));
    ASSERT_TRUE(StepUntil([&] { return offer.IsShowing(); }, 5));
    pause = 1000.0f;
    Seconds(20.0f);
    EXPECT_EQ(videoTaps, 0) << "no video the player did not choose";
    EXPECT_FALSE(HasEvent("self_buff", "speed", "2"));
    EXPECT_EQ(closeTaps, 1);
    EXPECT_GT(dm.PlayerDatas.BagSkill, bag + 2) << "the bag was upgraded once the offer was closed";
}

TEST_F(AutoPlaySceneTest, TheBoostAPopupOffersIsWatchedOnlyWhenTheBotTakesBoosts) {
    for (const bool takeBoosts : {false, true}) {
        AutoPlay::Options options;
        options.takeBoosts = takeBoosts;
        Play(options);
        Sdk().events.clear();
        UIManager::instance->ShowRVPopup(RVType::Sell);
        engine::GameObject& popup = UIManager::instance->image(Images::RVPopup)->gameObject();
        ASSERT_TRUE(StepUntil([&] { return !popup.activeInHierarchy(); }, 300)) << takeBoosts;
        EXPECT_EQ(HasEvent("self_buff", "buff", "sell"), takeBoosts);
        EXPECT_EQ(bot->boostsTaken(), takeBoosts ? 1 : 0);
        EXPECT_EQ(AdsOpened("gift_mfzs"), takeBoosts ? 1 : 0);
    }
}

TEST_F(AutoPlaySceneTest, BuysTheCheapestItemsItsDiamondsPayForThenClosesTheShop) {
    for (const bool buyItems : {false, true}) {
        PlayerPrefs::SetInt("Dia", 45);
        AutoPlay::Options options;
        options.buyItems = buyItems;
        Play(options);
        const DataManager& dm = *DataManager::instance;
        const bool done = StepUntil(
            [&] {
                return dm.PlayerDatas.Item_Hat[1] == 1 && !Shown(Images::PickaxeShopPopup) &&
                       !Shown(Images::HatShopPopup) && bot->goal() != AutoPlay::Goal::Shop;
            },
            1200);
        EXPECT_EQ(done, buyItems);
        // Pickaxe 1 and hat 1 cost 10 each; the next, 40, is more than the 25 left (and the
        // few diamonds mined meanwhile).
        if (buyItems) {
            EXPECT_GE(dm.Dia, 25);
            EXPECT_LT(dm.Dia, 40);
        } else {
            EXPECT_GE(dm.Dia, 45);
        }
        EXPECT_EQ(dm.PlayerDatas.Item_Pickaxe[1], buyItems ? 1 : 0);
        EXPECT_EQ(dm.PlayerDatas.Item_Pickaxe[2], 0);
        EXPECT_EQ(dm.PlayerDatas.CurrentHat, buyItems ? 1 : 0) << "a bought hat is worn";
        EXPECT_EQ(bot->itemsBought(), buyItems ? 2 : 0);
        if (buyItems) {
            ASSERT_TRUE(StepUntil([&] { return bot->goal() == AutoPlay::Goal::Mine; }, 600));
        }
    }
}

// A launch with every vein of the stage mined opens the way to the ending vein at once, and the
// walk there from the start line is a long one. The bot does not give the ending vein up while
// it keeps getting closer, however long the walk takes, and mines it.
TEST_F(AutoPlaySceneTest, AFarTargetIsNotGivenUpWhileTheMinerKeepsGettingCloser) {
    PlayerPrefs::SetInt("StageNumber", 20);  // a stage without bones
    Play();
    const int veins = GameManager::instance->TotalMineSetCount;
    ASSERT_GT(veins, 0);
    world.reset();
    std::string mined;
    for (int i = 0; i < veins; ++i)
        mined += (i > 0 ? "," : "") + std::to_string(i);
    PlayerPrefs::SetString("MineActive", mined);
    AutoPlay::Options options;
    options.targetFrames = 120;  // far less than the walk
    options.giveUpFrames = 1000000;
    Play(options);
    ASSERT_TRUE(StepUntil([] { return GameManager::instance->isClear(); }, 60));
    EXPECT_TRUE(StepUntil([] { return DataManager::instance->StageNum() == 21; }, 60 * 60))
        << AutoPlay::GoalName(bot->goal());
}

}  // namespace
