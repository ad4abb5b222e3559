// The autoplay bot's decisions on small worlds around the real miner and controller: it plays
// only through the pointer, so every effect seen here went through the input layer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/input/InputService.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/economy/DataManager.h"
#include "game/player/MineSet.h"
#include "game/rewards/RewardManager.h"
#include "game/rewards/RewardObject.h"
#include "game/scene/AutoPlay.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec3;

namespace avatartest {
namespace {

class AutoPlayTest : public AvatarTest {
protected:
    void Start(AutoPlay::Options options = {}) {
        Build();
        bot = std::make_shared<AutoPlay>(*world_, options);
        world_->Get<engine::InputService>().SetSource(bot);
        // Pieces that are touched go into the bag; money walked over is taken.
        player->hooks.touchItem = [this](engine::GameObject& piece) {
            calls.push_back("touch " + piece.name);
            // As the ore flow does: a piece on its way to the bag is no longer touchable.
            if (auto* c = piece.GetComponent<engine::Collider>()) c->SetEnabled(false);
            pc->SetMineInBag(piece);
        };
        player->hooks.getMoney = [this](engine::GameObject& m) {
            calls.push_back("money " + m.name);
            m.SetActive(false);
        };
    }
    // Steps until `done` or `limit` frames; true when done.
    template <class F>
    bool Until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
            EXPECT_EQ(bot->failure(), "");
        }
        return done();
    }
    engine::GameObject* Zone(const std::string& name, const std::string& tag, Vec3 pos) {
        return Tagged(name, tag, pos, Vec3(2.0f, 1.0f, 2.0f));
    }
    engine::GameObject* Wall(Vec3 pos, Vec3 size) {
        engine::GameObject* wall = world_->CreateGameObject("Wall");
        wall->transform().SetPosition(pos);
        wall->AddComponent<engine::NavMeshObstacle>()->size = size;
        return wall;
    }

    std::shared_ptr<AutoPlay> bot;
};

TEST_F(AutoPlayTest, WalksToTheNearestVeinStandsByItUntilItIsMinedThenTakesTheNext) {
    Start();
    Vein("Near", Vec3(2.0f, 0.0f, 3.0f), 20);
    Vein("Far", Vec3(-4.0f, 0.0f, -6.0f), 1000);
    ASSERT_TRUE(Until([&] { return Count("attack Near 10") > 0; }, 300));
    EXPECT_EQ(bot->goal(), AutoPlay::Goal::Mine);
    EXPECT_FALSE(player->IsMove()) << "it stands still to swing";
    EXPECT_EQ(Count("attack Far 10"), 0);
    const Vec3 at = avatar->transform().position();
    EXPECT_LT(glm::distance(at, Vec3(2.0f, 0.0f, 3.0f)), player->radius() + 0.5f);

    ASSERT_TRUE(Until([&] { return Count("attack Far 10") > 0; }, 900));
    EXPECT_EQ(Count("attack Near 10"), 2) << "two swings of 10 mine out 20";
    EXPECT_EQ(bot->target()->name, "Far");
}

TEST_F(AutoPlayTest, WithTheBagFullItSellsEveryPieceThenWalksOverTheMoney) {
    withOreFlow = true;  // the bundles drop on the real money pile
    Start();
    Vein("Vein", Vec3(0.0f, 0.0f, 6.0f), 1000);
    Zone("Sell", "SellZone", Vec3(-5.0f, 0.0f, 0.0f));
    const auto collected = [&] {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind("money ", 0) == 0;
        return n;
    };
    const auto dropped = [&] { return static_cast<int>(Bundles().size()) + collected(); };
    for (int i = 0; i < 4; ++i)
        Piece("p" + std::to_string(i), 2, Vec3(0.0f));
    Frames(1);
    ASSERT_TRUE(player->isMax());
    const int pieces = static_cast<int>(pc->mineStack().size());

    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Sell; }, 5));
    ASSERT_TRUE(Until([&] { return pc->mineStack().empty(); }, 600));
    // Each sold piece jumps to the selling point for a second before its bundle drops.
    ASSERT_TRUE(Until([&] { return dropped() == pieces; }, 90));
    ASSERT_TRUE(Until([&] { return collected() == pieces; }, 900));
    EXPECT_TRUE(Bundles().empty());
    // The piece that did not fit is picked up once the bag has room again, then back to the
    // vein.
    ASSERT_TRUE(Until([&] { return Count("attack Vein 10") > 0; }, 600));
    std::string stack;
    for (engine::GameObject* piece : pc->mineStack())
        stack += piece->name + " ";
    EXPECT_EQ(stack, "p3 ");
}

TEST_F(AutoPlayTest, TapsTheAffordableUpgradesInTheUpgradeZoneByTheirButtons) {
    Start();
    GameCanvas::Build(*world_);
    player->hooks.showUpgradeSet = [] { UIManager::instance->ShowUpgradeSet(); };
    player->hooks.closeUpgradeSet = [] { UIManager::instance->CloseUpgradeSet(); };
    Frames(1);
    gm->TotalMineSetCount = 30;
    dm->InitDatas();
    Zone("Upgrade", "UpgradeZone", Vec3(4.0f, 0.0f, -3.0f));
    Vein("Vein", Vec3(0.0f, 0.0f, 8.0f), 100000);
    // Enough for two levels of power or bag, whichever the bot picks.
    const double first = std::max(dm->GetSkillCost(0), dm->GetSkillCost(1));
    dm->AddGold(first * 2.2);
    const int levels = dm->PlayerDatas.PowerSkill + dm->PlayerDatas.BagSkill;

    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Upgrade; }, 5));
    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Mine; }, 1200));
    EXPECT_GE(bot->upgradesTapped(), 2);
    EXPECT_EQ(dm->PlayerDatas.PowerSkill + dm->PlayerDatas.BagSkill + dm->PlayerDatas.MovingSkill,
              levels + bot->upgradesTapped())
        << "every tap bought one level";
    for (int type = 0; type < 3; ++type)
        EXPECT_FALSE(dm->IsEnoughGold(type)) << "it left with gold for upgrade " << type;
    EXPECT_GE(dm->Gold, 0.0);
}

TEST_F(AutoPlayTest, MinesTheEndingVeinOnlyOnceTheWayIsOpen) {
    Start();
    Vein("End", Vec3(0.0f, 0.0f, 5.0f), 100000)->AddComponent<MineSet>()->IsEndingSet = true;
    Vein("Regular", Vec3(-3.0f, 0.0f, -3.0f), 100000)->AddComponent<MineSet>();
    ASSERT_TRUE(Until([&] { return Count("attack Regular 10") > 0; }, 300));
    Frames(120);
    EXPECT_EQ(Count("attack End 10"), 0);
    gm->TotalMineSetCount = 1;
    gm->ClearMineSet();
    ASSERT_TRUE(gm->isClear());
    ASSERT_TRUE(Until([&] { return Count("attack End 10") > 0; }, 600));
    EXPECT_EQ(bot->goal(), AutoPlay::Goal::Ending);
}

TEST_F(AutoPlayTest, APieceTakenUpOnTheWayToTheEndingVeinDoesNotTurnTheBotBack) {
    Start();
    Zone("Sell", "SellZone", Vec3(-5.0f, 0.0f, 0.0f));
    Vein("End", Vec3(0.0f, 0.0f, 6.0f), 100000)->AddComponent<MineSet>()->IsEndingSet = true;
    gm->TotalMineSetCount = 1;
    gm->ClearMineSet();
    ASSERT_TRUE(gm->isClear());
    Piece("p", 2, Vec3(0.0f, 0.0f, 3.0f));
    bool soldOnTheWay = false;
    ASSERT_TRUE(Until(
        [&] {
            soldOnTheWay = soldOnTheWay || bot->goal() == AutoPlay::Goal::Sell;
            return Count("attack End 10") > 0;
        },
        900));
    EXPECT_EQ(Count("touch p"), 1);
    EXPECT_FALSE(soldOnTheWay);
}

TEST_F(AutoPlayTest, ClosesAPopupInItsWayWithItsCloseButtonThenPlaysOn) {
    Start();
    GameCanvas::Build(*world_);
    Frames(1);
    Vein("Vein", Vec3(0.0f, 0.0f, 3.0f), 100000);
    world_->CreateGameObject("RewardManager")->AddComponent<RewardManager>();
    // A pick-up of the sell boost offers its popup.
    auto* offer = world_->CreateGameObject("RewardObject")->AddComponent<RewardObject>();
    engine::Ref<RewardObject> pickup(offer);
    offer->TouchRVObject();
    engine::GameObject* popup = &UIManager::instance->image(Images::RVPopup)->gameObject();
    ASSERT_TRUE(popup->activeInHierarchy());
    ASSERT_TRUE(Until([&] { return !popup->activeInHierarchy(); }, 300));
    EXPECT_FALSE(pickup) << "closed with its exit button, which uses the pick-up up";
    ASSERT_TRUE(Until([&] { return Count("attack Vein 10") > 0; }, 300));
}

TEST_F(AutoPlayTest, GoesRoundAWallAndGivesUpAVeinItCannotReach) {
    AutoPlay::Options options;
    options.giveUpFrames = 100000;
    Start(options);
    // A wall across the way to the first vein; the second is walled in on every side.
    Vein("Behind", Vec3(0.0f, 0.0f, 4.0f), 10);
    Wall(Vec3(0.0f, 0.0f, 2.0f), Vec3(3.0f, 1.0f, 0.2f));
    const bool reached = Until([&] { return Count("attack Behind 10") > 0; }, 900);
    const Vec3 q = avatar->transform().position();
    ASSERT_TRUE(reached) << q.x << " " << q.z << " " << AutoPlay::GoalName(bot->goal());

    Vein("Boxed", Vec3(-6.0f, 0.0f, 4.0f), 10);
    Wall(Vec3(-6.0f, 0.0f, 2.0f), Vec3(4.0f, 1.0f, 0.2f));
    Wall(Vec3(-6.0f, 0.0f, 6.0f), Vec3(4.0f, 1.0f, 0.2f));
    Wall(Vec3(-8.0f, 0.0f, 4.0f), Vec3(0.2f, 1.0f, 4.0f));
    Wall(Vec3(-4.0f, 0.0f, 4.0f), Vec3(0.2f, 1.0f, 4.0f));
    Vein("Open", Vec3(6.0f, 0.0f, -6.0f), 10);
    ASSERT_TRUE(Until([&] { return Count("attack Open 10") > 0; }, 3000));
    EXPECT_EQ(Count("attack Boxed 10"), 0);
}

TEST_F(AutoPlayTest, TakesTheGemAreaMoneyOnlyFromAFewStepsOffOrWithNothingElseToDo) {
    Start();
    engine::GameObject* vein = Vein("Vein", Vec3(0.0f, 0.0f, 3.0f), 100000);
    // Customers' money on the gem side (x > 0), one bundle far off and one a few steps from
    // the vein; the sell side's money (x < 0) is fetched from anywhere.
    Tagged("GemFar", "Money", Vec3(9.0f, 0.0f, -7.0f), Vec3(0.3f));
    Tagged("SellSide", "Money", Vec3(-6.0f, 0.0f, -6.0f), Vec3(0.3f));
    ASSERT_TRUE(Until([&] { return Count("money SellSide") > 0; }, 900));
    ASSERT_TRUE(Until([&] { return Count("attack Vein 10") > 0; }, 900));
    Tagged("GemNear", "Money", Vec3(2.5f, 0.0f, 1.0f), Vec3(0.3f));
    ASSERT_TRUE(Until([&] { return Count("money GemNear") > 0; }, 600));
    ASSERT_TRUE(Until([&] { return Count("attack Vein 10") > 2; }, 600)) << "back to the vein";
    Frames(600);
    EXPECT_EQ(Count("money GemFar"), 0) << "a far bundle does not take the miner off its vein";

    vein->SetActive(false);
    ASSERT_TRUE(Until([&] { return Count("money GemFar") > 0; }, 1200))
        << "with no vein left the far bundle is fetched";
}

TEST_F(AutoPlayTest, GivesUpPiecesItCannotTakeAndGoesOnMining) {
    AutoPlay::Options options;
    options.targetFrames = 240;
    options.giveUpFrames = 100000;
    Start(options);
    // A piece the bag never takes, on the way; two more behind a long wall, each nearest by
    // turns as the miner runs along it.
    auto take = player->hooks.touchItem;
    player->hooks.touchItem = [take](engine::GameObject& piece) {
        if (piece.name != "Stuck") take(piece);
    };
    Piece("Stuck", 0, Vec3(1.5f, 0.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Pick; }, 5));
    ASSERT_TRUE(Until([&] { return bot->goal() != AutoPlay::Goal::Pick; }, 600));

    Wall(Vec3(0.0f, 0.0f, 3.0f), Vec3(30.0f, 1.0f, 0.2f));
    Piece("BehindL", 0, Vec3(-0.6f, 0.0f, 5.0f));
    Piece("BehindR", 0, Vec3(0.6f, 0.0f, 5.0f));
    Vein("Vein", Vec3(0.0f, 0.0f, -6.0f), 100000);
    ASSERT_TRUE(Until([&] { return Count("attack Vein 10") > 0; }, 3000));
    EXPECT_EQ(Count("touch BehindL") + Count("touch BehindR"), 0);
}

TEST_F(AutoPlayTest, TwoMinutesOfPlayWithoutAVeinMinedIsAStall) {
    AutoPlay::Options options;
    options.stallFrames = 300;
    Start(options);
    Vein("Rock", Vec3(0.0f, 0.0f, 3.0f), 1000000);
    Frames(250);
    gm->CurrentMineSetCount += 1;  // a vein mined elsewhere
    Frames(250);
    pc->IsTouchStop = true;  // the clear walk is not play
    Frames(400);
    pc->IsTouchStop = false;
    EXPECT_EQ(bot->failure(), "");
    Frames(60);
    EXPECT_NE(bot->failure().find(": no vein mined for 5 s of play"), std::string::npos)
        << bot->failure();
}

TEST_F(AutoPlayTest, ABrokenInvariantStopsTheBotWithItsFrame) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"gold is negative (-1.000000)", [this] { dm->Gold = -1.0; }},
        {"gold is NaN", [this] { dm->Gold = std::numeric_limits<double>::quiet_NaN(); }},
        {"diamonds are negative (-2)", [this] { dm->Dia = -2; }},
        {"the avatar's bag load is negative (-6)", [this] { player->SellCount(5); }},
        {"the world holds", [this] {
             for (int i = 0; i <= AutoPlay::kObjectSlack; ++i)
                 world_->CreateGameObject("Leak");
         }}};
    for (const Case& c : cases) {
        AutoPlay::Options options;
        options.objectGrowth = 1.0f;
        Start(options);
        Frames(2);
        ASSERT_EQ(bot->failure(), "") << c.what;
        c.breakIt();
        Frames(1);
        const std::string expected =
            "autoplay: frame " + std::to_string(engine::Time::frameCount) + ": " + c.what;
        EXPECT_EQ(bot->failure().rfind(expected, 0), 0u) << bot->failure();
        const std::string first = bot->failure();
        Frames(2);
        EXPECT_EQ(bot->failure(), first) << "the first broken invariant is kept";
    }

    Start();
    Frames(1);
    const Vec3 p = avatar->transform().position();
    avatar->transform().SetPosition(Vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    EXPECT_EQ(bot->CheckInvariants(), "the avatar's position is not finite");
    avatar->transform().SetPosition(p);
    EXPECT_EQ(bot->CheckInvariants(), "");
}

}  // namespace
}  // namespace avatartest
