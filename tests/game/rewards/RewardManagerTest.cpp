/*
 * Checks the video rewards from start to end: what a boost grants, how long it lasts, how its
 * level grows, and how pick-ups appear and vanish. Each test builds the whole scene from the
 * stored preferences, grants rewards through the manager or the HUD, and steps time forward.
 * Boosts count down in one-second ticks, so many checks are placed half a second off a tick to
 * avoid depending on the exact frame.
 */
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/economy/DataManager.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyController.h"
#include "game/flow/GameManager.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using engine::PlayerPrefs;
using engine::Vec3;

// One boost at one saved level, with what a single video should then give.
struct BoostCase {
    RVType type;
    int level;  // saved before the video
    int seconds;
    int levelAfter;
    Texts timeText;
    const char* key;
    const char* placement;
    const char* buff;
};

// Returns a reference into the live reward data. Every type other than Sell and PickaxeSize ends
// up at the bag's level, so it is meant for the three boosts that have levels and not for Skate.
int& LevelOf(RVType type) {
    auto& r = DataManager::instance->RewardDatas;
    return type == RVType::Sell ? r.RV_SellLevel
                                : (type == RVType::PickaxeSize ? r.RV_PickaxeLevel : r.RV_BagLevel);
}

Player& Avatar() {
    return *PlayerController::instance->_player;
}

TEST_F(RewardsTest, ABoostCountsDownItsLevelsLengthAndEndsOneSecondAfterZero) {
    // The length is 30 s plus 15 s per level: level 2 gives 60 and level 3 gives 75. The level
    // then rises by one but stops at 4, which the last row covers with 90 s and no change.
    const std::vector<BoostCase> cases = {
        {RVType::Sell, 0, 30, 1, Texts::SellTimeText, "RV_SellLevel", "gift_mfzs", "sell"},
        {RVType::PickaxeSize, 2, 60, 3, Texts::PickaxeTimeText, "RV_PickaxeLevel", "dj_mfzs",
         "size"},
        {RVType::BagSize, 3, 75, 4, Texts::BagTimeText, "RV_BagLevel", "mission_mfzs", "bag"},
        {RVType::BagSize, 4, 90, 4, Texts::BagTimeText, "RV_BagLevel", "mission_mfzs", "bag"},
    };
    for (const BoostCase& c : cases) {
        SCOPED_TRACE(c.key + std::string(" at level ") + std::to_string(c.level));
        // Must be stored before Start, which builds the scene from the preferences; each case gets
        // a newly built scene.
        PlayerPrefs::SetInt(c.key, c.level);
        RewardManager& rm = Start();
        // Forgets calls recorded for earlier cases, since two of them share the same placement.
        Sdk().calls.clear();
        ASSERT_EQ(LevelOf(c.type), c.level);

        rm.OnReward(c.type);
        EXPECT_EQ(AdsOpened(c.placement), 1);
        EXPECT_TRUE(rm.IsRewardPlaying(c.type));
        EXPECT_EQ(TextOf(c.timeText)->text, std::to_string(c.seconds));
        EXPECT_EQ(LevelOf(c.type), c.levelAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.levelAfter);
        EXPECT_TRUE(HasEvent("self_buff", "buff", c.buff));

        // For a 30 s boost this looks at 30.5 s, when the text already reads 0 but the boost still
        // holds. At 31.5 s it has ended.
        Seconds(static_cast<float>(c.seconds) + 0.5f);
        EXPECT_EQ(TextOf(c.timeText)->text, "0");
        EXPECT_TRUE(rm.IsRewardPlaying(c.type));
        Seconds(1.0f);
        EXPECT_FALSE(rm.IsRewardPlaying(c.type)) << "in force for seconds + 1";
        EXPECT_FALSE(Shown(c.timeText));
    }
}

TEST_F(RewardsTest, EachBoostHasItsEffectOnlyWhileItRuns) {
    RewardManager& rm = Start();
    Player& avatar = Avatar();
    MoneyController& money = *MoneyController::instance;
    // Takes a bundle, prices it and gives it back at once, so measuring leaves no stray money in
    // the scene.
    auto bundleValue = [&money] {
        Money* m = money.GetMoney();
        m->InitMoney(0, 0);
        const double value = m->moneyValue();
        money.ReturnMoney(m);
        return value;
    };
    const double price = DataManager::instance->MinePrices[0];
    // With a price of 0 the doubled and the plain value would be equal and the test would prove
    // nothing.
    ASSERT_GT(price, 0.0);
    const float radius = avatar.radius();

    rm.OnReward(RVType::Sell);
    rm.OnReward(RVType::PickaxeSize);
    rm.OnReward(RVType::BagSize);
    EXPECT_EQ(bundleValue(), 2.0 * price);
    EXPECT_GT(avatar.radius(), radius);
    EXPECT_GT(avatar.hand()->localScale().x, 1.0f);
    EXPECT_TRUE(avatar.isInfBagSize());

    // Past the 30 s of a level 0 boost and its one extra second, so all three have run out.
    Seconds(32.0f);
    EXPECT_EQ(bundleValue(), price);
    EXPECT_EQ(avatar.radius(), radius);
    EXPECT_EQ(avatar.hand()->localScale().x, 1.0f);
    EXPECT_FALSE(avatar.isInfBagSize());
}

TEST_F(RewardsTest, AVideoDuringABoostAddsTheCurrentLevelsLengthAndKeepsTheLevel) {
    PlayerPrefs::SetInt("RV_PickaxeLevel", 1);
    RewardManager& rm = Start();
    rm.OnReward(RVType::PickaxeSize);  // 45 s, level now 2
    Seconds(10.0f);
    // Read from the manager rather than worked out, as it depends on where the ticks fall within
    // the 10 s.
    const int left = rm.TimeCount(RVType::PickaxeSize);
    rm.OnReward(RVType::PickaxeSize);
    // The 60 s come from level 2, reached by the first video. Extending a running boost does not
    // raise the level, so it is still 2 below.
    EXPECT_EQ(rm.TimeCount(RVType::PickaxeSize), left + 60);
    EXPECT_EQ(LevelOf(RVType::PickaxeSize), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("RV_PickaxeLevel", -1), 2);
    // The remaining time grows at once, but the text is rewritten only at the next tick, which
    // falls within this second.
    Seconds(1.0f);
    EXPECT_GT(std::stoi(TextOf(Texts::PickaxeTimeText)->text), left) << "picked up at the tick";
    // The next tick comes within a second; then left + 60 more ticks and one past 0.
    Seconds(static_cast<float>(left + 60) - 1.5f);
    // Counted from the second video, this is at left + 59.5 s. The 2.5 s that follow lead to left
    // + 62, beyond the final tick at left + 61.
    EXPECT_TRUE(rm.IsRewardPlaying(RVType::PickaxeSize));
    Seconds(2.5f);
    EXPECT_FALSE(rm.IsRewardPlaying(RVType::PickaxeSize));
}

TEST_F(RewardsTest, AVideoNotWatchedToTheEndGrantsNothing) {
    RewardManager& rm = Start();
    for (Nuvo::ADResult result : {Nuvo::ADResult::Failed, Nuvo::ADResult::NotReady}) {
        Sdk().adResult = result;
        // The not-ready case has to be announced by the readiness flag as well as by the result.
        Sdk().adReady = result != Nuvo::ADResult::NotReady;
        rm.OnReward(RVType::Sell);
        EXPECT_FALSE(rm.IsRewardPlaying(RVType::Sell));
        EXPECT_FALSE(MoneyController::instance->IsDoubleMoney);
        EXPECT_EQ(LevelOf(RVType::Sell), 0);
    }
}

TEST_F(RewardsTest, PickupsComeEverySoManyVeinsInTheOrderOfTheirTemplates) {
    RewardManager& rm = Start();
    // The number of veins needed is random: 10 to 12 for the first pick-up, 8 to 10 for later
    // ones, and 9 to 12 after a reset.
    const int first = rm.spawnTargetCount();
    EXPECT_GE(first, 10);
    EXPECT_LE(first, 12);
    const Vec3 at(2.0f, 0.0f, 4.0f), from(2.0f, 0.0f, 3.0f);
    std::vector<RVType> offered;
    for (int round = 0; round < 4; ++round) {
        const int target = rm.spawnTargetCount();
        if (round > 0) {
            EXPECT_GE(target, 8);
            EXPECT_LE(target, 10);
        }
        // Makes one call fewer than the target, so the count must not have changed yet; the single
        // call after the loop brings the pick-up.
        for (int mined = 1; mined < target; ++mined)
            rm.SpawnRewardObject(at, from);
        EXPECT_EQ(Pickups().size(), static_cast<std::size_t>(round));
        rm.SpawnRewardObject(at, from);
        ASSERT_EQ(Pickups().size(), static_cast<std::size_t>(round + 1));
        RewardObject* pickup = Pickups().back();
        offered.push_back(pickup->_myType);
        EXPECT_FALSE(pickup->GetComponent<engine::BoxCollider>()->enabled()) << "jumping in";
        Seconds(0.5f);
        // The collider stays off during the jump, so the pick-up cannot be touched in mid-air. It
        // comes on somewhere between 0.5 s and 1.1 s.
        EXPECT_FALSE(pickup->GetComponent<engine::BoxCollider>()->enabled());
        Seconds(0.6f);
        EXPECT_TRUE(pickup->GetComponent<engine::BoxCollider>()->enabled());
        const Vec3 landed = pickup->transform().position();
        // The vein is at z = 4 and the avatar at z = 3. The jump goes 1.8 from the vein towards
        // the avatar and past it, landing at 2.2.
        EXPECT_NEAR(landed.z, 4.0f - 1.8f, 1e-3f) << "beyond the avatar";
        EXPECT_NEAR(landed.x, 2.0f, 1e-3f);
        EXPECT_NEAR(pickup->transform().localScale().x, 1.0f, 1e-3f);
    }
    // There are three templates, so the fourth pick-up begins the cycle again.
    EXPECT_EQ(offered, (std::vector<RVType>{RVType::PickaxeSize, RVType::BagSize, RVType::Sell,
                                            RVType::PickaxeSize}));

    rm.ResetReward();
    Step();
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(rm.spawnCheckCount(), 0);
    EXPECT_GE(rm.spawnTargetCount(), 9);
    EXPECT_LE(rm.spawnTargetCount(), 12);
}

TEST_F(RewardsTest, TheTouchedPickupGoesWithAGrantedBoostOrTheCloseButtonButNotByWalkingAway) {
    RewardManager& rm = Start();
    auto spawn = [this, &rm] {
        // Starts from the current count rather than 0, so it makes just the calls still needed,
        // whatever target was drawn. The wait afterwards lets the pick-up land.
        for (int i = rm.spawnCheckCount(); i < rm.spawnTargetCount(); ++i)
            rm.SpawnRewardObject(Vec3(0.0f, 0.0f, 4.0f), Vec3(0.0f, 0.0f, 3.0f));
        Seconds(1.1f);
        return Pickups().back();
    };

    // Touched, walked away from, then a HUD video: the pick-up goes with the boost.
    RewardObject* pickup = spawn();
    pickup->TouchRVObject();
    EXPECT_EQ(rm.currentObject(), pickup);
    EXPECT_TRUE(UIManager::instance->image(Images::RVPopup)->gameObject().activeSelf());
    UIManager::instance->CloseRVPopup(false);
    Seconds(0.5f);
    EXPECT_EQ(Pickups().size(), 1u) << "walking away keeps it";
    // Grants Sell, while the first template offers PickaxeSize: any granted boost removes the
    // touched pick-up, not only the one it offered.
    UIManager::instance->button(Buttons::SellRVBtn)->onClick.Invoke();
    Step();
    EXPECT_TRUE(rm.IsRewardPlaying(RVType::Sell));
    EXPECT_TRUE(Pickups().empty());

    // The popup's close button removes it without a boost.
    pickup = spawn();
    const RVType offered = pickup->_myType;
    pickup->TouchRVObject();
    UIManager::instance->CloseRVPopup(true);
    Step();
    EXPECT_TRUE(Pickups().empty());
    // The Sell boost from above is still running, but the second pick-up offers BagSize, so this
    // check is not confused by it.
    EXPECT_FALSE(rm.IsRewardPlaying(offered));
}

TEST_F(RewardsTest, TheSkateIsOwnedFromTheFirstFrameAndNoVideoStartsOrEndsIt) {
    RewardManager& rm = Start();
    Player& avatar = Avatar();
    EXPECT_TRUE(avatar.isSkate());
    EXPECT_EQ(TextOf(Texts::SkateTimeText)->text, "INF");
    EXPECT_FALSE(UIManager::instance->button(Buttons::SkateBtn)->interactable());

    // Remembered so that neither request below can reach the SDK unnoticed, whatever kind of call
    // it might make.
    const std::size_t calls = Sdk().calls.size();
    rm.OnReward(RVType::Skate);
    rm.OnReward(static_cast<RVType>(7));
    EXPECT_EQ(Sdk().calls.size(), calls) << "no video for the owned skate";

    // Takes the skate off first, so the check below shows that ending the speed-up leaves the
    // avatar with the skate on.
    avatar.SkateOff();
    rm.CloseAddSpeed();
    EXPECT_TRUE(avatar.isSkate()) << "the end of the speed-up leaves the skate on";
}

}  // namespace
