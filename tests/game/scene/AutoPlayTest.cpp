// The autoplay bot's decisions on small worlds around the real miner and controller: it plays
// only through the pointer, so every effect seen here went through the input layer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

#include "engine/input/InputService.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// Plugs an AutoPlay bot into small hand-built worlds as their input source, then checks what its
// play does to veins, pieces, money, upgrades and popups. A test calls Start() to build the world
// and the bot, adds veins, zones, walls or popups, and steps frames with Until() or Frames(). The
// bot is read back through goal(), target(), failure() and its counters, while the effects are
// read from the game objects. Option values such as stallFrames are shortened or stretched so that
// a limit falls inside or well outside the frames a test steps.
class AutoPlayTest : public AvatarTest {
protected:
    // Pieces that are touched fly into the bag and money walked over is taken, by the ore
    // flow and the money piles.
    void Start(AutoPlay::Options options = {}) {
        withOreFlow = true;
        Build();
        // The test and the input service share this one object, so goal() and failure() come from
        // the very bot that is doing the tapping.
        bot = std::make_shared<AutoPlay>(*world_, options);
        world_->Get<engine::InputService>().SetSource(bot);
    }
    // Steps until `done` or `limit` frames; true when done.
    template <class F>
    bool Until(F done, int limit) {
        // The condition is tested before a frame is stepped, so one that already holds costs no
        // frame, and once more after the loop, so the effect of the last frame still counts. A
        // limit of 5 means at most 5 frames and 6 tests.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
            // EXPECT and not ASSERT, because a gtest ASSERT returns void and cannot stand in a
            // function returning bool. Stepping therefore goes on after a bot failure, and the
            // message is reported again on the following frames.
            EXPECT_EQ(bot->failure(), "");
        }
        return done();
    }
    engine::GameObject* Zone(const std::string& name, const std::string& tag, Vec3 pos) {
        return Tagged(name, tag, pos, Vec3(2.0f, 1.0f, 2.0f));
    }
    engine::GameObject* Wall(Vec3 pos, Vec3 size) {
        // The wall gets a nav mesh obstacle and no collider, so it is there for path finding.
        engine::GameObject* wall = world_->CreateGameObject("Wall");
        wall->transform().SetPosition(pos);
        wall->AddComponent<engine::NavMeshObstacle>()->size = size;
        return wall;
    }

    std::shared_ptr<AutoPlay> bot;
};

TEST_F(AutoPlayTest, WalksToTheNearestVeinStandsByItUntilItIsMinedThenTakesTheNext) {
    Start();
    // Measured from the origin, Near is about 3.6 away and Far about 7.2, so the order of mining
    // shows that distance decides.
    MineSet* near = Vein("Near", Vec3(2.0f, 0.0f, 3.0f));
    MineSet* far = HardVein("Far", Vec3(-4.0f, 0.0f, -6.0f));
    ASSERT_TRUE(Until([&] { return DamageTaken(near) > 0; }, 300));
    EXPECT_EQ(bot->goal(), AutoPlay::Goal::Mine);
    EXPECT_FALSE(player->IsMove()) << "it stands still to swing";
    EXPECT_EQ(DamageTaken(far), 0);
    const Vec3 at = avatar->transform().position();
    EXPECT_LT(glm::distance(at, Vec3(2.0f, 0.0f, 3.0f)), player->radius() + 0.5f);

    ASSERT_TRUE(Until([&] { return DamageTaken(far) > 0; }, 1200));
    EXPECT_FALSE(near->gameObject().activeSelf()) << "six swings of 10 mine out 60";
    EXPECT_EQ(bot->target()->name, "Far");
}

TEST_F(AutoPlayTest, WithTheBagFullItSellsEveryPieceThenWalksOverTheMoney) {
    Start();
    MineSet* vein = HardVein("Vein", Vec3(0.0f, 0.0f, 6.0f));
    Zone("Sell", "SellZone", Vec3(-5.0f, 0.0f, 0.0f));
    // Every bundle seen lying on the pile, and how many of them went back to the pool.
    std::set<const engine::GameObject*> seen;
    // A bundle counts as collected when it was once seen active on the pile and is inactive now.
    // The set grows only when this is called, so it has to be polled frame by frame, as Until()
    // does; a bundle that came and went between two calls would be missed.
    const auto collected = [&] {
        for (engine::Transform* c : moneyPiles->transform().children()) {
            if (c->gameObject().activeSelf()) seen.insert(&c->gameObject());
        }
        int n = 0;
        for (const engine::GameObject* bundle : seen)
            n += !bundle->activeSelf();
        return n;
    };
    // Adds the bundles still lying there to those already taken, because the bot may pick up the
    // first bundle before the last one has dropped.
    const auto dropped = [&] { return static_cast<int>(Bundles().size()) + collected(); };
    for (int i = 0; i < 4; ++i)
        Piece("p" + std::to_string(i), 2, Vec3(0.0f));
    Frames(1);
    ASSERT_TRUE(player->isMax());
    ASSERT_TRUE(Until([&] { return items->moveList().empty(); }, 5)) << "the taken ones arrive";
    // Four pieces lie at the start and three fit, so p3 stays on the ground. That is why three
    // bundles are awaited below and why the stack ends as "p3 ".
    const int pieces = static_cast<int>(pc->mineStack().size());
    ASSERT_EQ(pieces, 3);

    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Sell; }, 5));
    ASSERT_TRUE(Until([&] { return pc->mineStack().empty(); }, 600));
    // Each sold piece jumps to the selling point for a second before its bundle drops.
    ASSERT_TRUE(Until([&] { return dropped() == pieces; }, 90));
    ASSERT_TRUE(Until([&] { return collected() == pieces; }, 900));
    EXPECT_TRUE(Bundles().empty());
    // The piece that did not fit is picked up once the bag has room again, then back to the
    // vein.
    ASSERT_TRUE(Until([&] { return DamageTaken(vein) > 0; }, 600));
    std::string stack;
    for (engine::GameObject* piece : pc->mineStack())
        stack += piece->name + " ";
    EXPECT_EQ(stack, "p3 ");
}

TEST_F(AutoPlayTest, TapsTheAffordableUpgradesInTheUpgradeZoneByTheirButtons) {
    Start();
    GameCanvas::Build(*world_);
    Frames(1);
    gm->TotalMineSetCount = 30;
    dm->InitDatas();
    Zone("Upgrade", "UpgradeZone", Vec3(4.0f, 0.0f, -3.0f));
    // Gives the bot something to return to, so that the goal changing to Mine marks the end of its
    // upgrading.
    HardVein("Vein", Vec3(0.0f, 0.0f, 8.0f));
    // Enough for two levels of power or bag, whichever the bot picks.
    const double first = std::max(dm->GetSkillCost(0), dm->GetSkillCost(1));
    dm->AddGold(first * 2.2);
    // MovingSkill is left out here but included in the sum after the upgrades, so the comparison
    // relies on it starting at 0.
    const int levels = dm->PlayerDatas.PowerSkill + dm->PlayerDatas.BagSkill;

    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Upgrade; }, 5));
    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Mine; }, 1200));
    EXPECT_GE(bot->upgradesTapped(), 2);
    EXPECT_EQ(dm->PlayerDatas.PowerSkill + dm->PlayerDatas.BagSkill + dm->PlayerDatas.MovingSkill,
              levels + bot->upgradesTapped())
        << "every tap bought one level";
    // Leaving the zone is right only when none of the three upgrades can be paid for any more, the
    // moving speed included.
    for (int type = 0; type < 3; ++type)
        EXPECT_FALSE(dm->IsEnoughGold(type)) << "it left with gold for upgrade " << type;
    EXPECT_GE(dm->Gold, 0.0);
}

TEST_F(AutoPlayTest, MinesTheEndingVeinOnlyOnceTheWayIsOpen) {
    Start();
    MineSet* end = HardVein("End", Vec3(0.0f, 0.0f, 5.0f));
    end->IsEndingSet = true;
    MineSet* regular = HardVein("Regular", Vec3(-3.0f, 0.0f, -3.0f));
    ASSERT_TRUE(Until([&] { return DamageTaken(regular) > 0; }, 300));
    // Two more seconds of play while the way is closed, to show that the ending vein is left alone
    // for longer than the first swing at the regular one.
    Frames(120);
    EXPECT_EQ(DamageTaken(end), 0);
    // With a total of one vein, a single ClearMineSet() makes isClear() true, so the total has to
    // be set first.
    gm->TotalMineSetCount = 1;
    gm->ClearMineSet();
    ASSERT_TRUE(gm->isClear());
    ASSERT_TRUE(Until([&] { return DamageTaken(end) > 0; }, 600));
    EXPECT_EQ(bot->goal(), AutoPlay::Goal::Ending);
}

TEST_F(AutoPlayTest, APieceTakenUpOnTheWayToTheEndingVeinDoesNotTurnTheBotBack) {
    Start();
    Zone("Sell", "SellZone", Vec3(-5.0f, 0.0f, 0.0f));
    MineSet* end = HardVein("End", Vec3(0.0f, 0.0f, 6.0f));
    end->IsEndingSet = true;
    gm->TotalMineSetCount = 1;
    gm->ClearMineSet();
    ASSERT_TRUE(gm->isClear());
    // Lies halfway along the straight line from the origin to the ending vein, so the miner picks
    // it up in passing, while the sell zone is off to the side.
    engine::GameObject* piece = Piece("p", 2, Vec3(0.0f, 0.0f, 3.0f));
    bool soldOnTheWay = false;
    ASSERT_TRUE(Until(
        [&] {
            // Latches the Sell goal from any frame of the walk; looking at the goal only at the
            // end would miss a short detour.
            soldOnTheWay = soldOnTheWay || bot->goal() == AutoPlay::Goal::Sell;
            return DamageTaken(end) > 0;
        },
        900));
    EXPECT_TRUE(Taken(piece));
    EXPECT_FALSE(soldOnTheWay);
}

TEST_F(AutoPlayTest, ClosesAPopupInItsWayWithItsCloseButtonThenPlaysOn) {
    Start();
    GameCanvas::Build(*world_);
    Frames(1);
    MineSet* vein = HardVein("Vein", Vec3(0.0f, 0.0f, 3.0f));
    world_->CreateGameObject("RewardManager")->AddComponent<RewardManager>();
    // A pick-up of the sell boost offers its popup.
    auto* offer = world_->CreateGameObject("RewardObject")->AddComponent<RewardObject>();
    // The pick-up is destroyed during the test, so it is held through a Ref, which then tests
    // false, and not through the raw pointer.
    engine::Ref<RewardObject> pickup(offer);
    offer->TouchRVObject();
    engine::GameObject* popup = &UIManager::instance->image(Images::RVPopup)->gameObject();
    ASSERT_TRUE(popup->activeInHierarchy());
    ASSERT_TRUE(Until([&] { return !popup->activeInHierarchy(); }, 300));
    EXPECT_FALSE(pickup) << "closed with its exit button, which uses the pick-up up";
    ASSERT_TRUE(Until([&] { return DamageTaken(vein) > 0; }, 300));
}

TEST_F(AutoPlayTest, ACoverLaidOverTheWholeScreenStopsTheWalkUntilItIsTakenAway) {
    Start();
    GameCanvas::Build(*world_);
    Frames(1);
    HardVein("Vein", Vec3(0.0f, 0.0f, 12.0f));
    ASSERT_TRUE(Until([&] { return player->IsMove(); }, 60));
    // Over everything on the canvas, catching taps everywhere: no free place for the thumb.
    engine::GameObject* cover =
        world_->CreateGameObject("Cover", &UIManager::instance->_gr->gameObject().transform());
    auto* rect = cover->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with no added size stretch the cover over its parent's whole
    // rectangle.
    rect->SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    rect->SetSizeDelta(engine::Vec2(0.0f));
    cover->AddComponent<engine::Image>();
    Frames(2);
    EXPECT_EQ(bot->goal(), AutoPlay::Goal::Wait);
    const Vec3 at = avatar->transform().position();
    Frames(30);
    EXPECT_LT(glm::distance(avatar->transform().position(), at), 0.01f) << "the thumb is up";
    cover->SetActive(false);
    EXPECT_TRUE(Until([&] { return player->IsMove(); }, 30));
}

TEST_F(AutoPlayTest, GoesRoundAWallAndGivesUpAVeinItCannotReach) {
    AutoPlay::Options options;
    // Far more than the 3900 frames the two waits of this test can step, so this count cannot run
    // out before the end.
    options.giveUpFrames = 100000;
    Start(options);
    // A wall across the way to the first vein; the second is walled in on every side.
    MineSet* behind = Vein("Behind", Vec3(0.0f, 0.0f, 4.0f));
    Wall(Vec3(0.0f, 0.0f, 2.0f), Vec3(3.0f, 1.0f, 0.2f));
    const bool reached = Until([&] { return DamageTaken(behind) > 0; }, 900);
    const Vec3 q = avatar->transform().position();
    ASSERT_TRUE(reached) << q.x << " " << q.z << " " << AutoPlay::GoalName(bot->goal());

    // From the first vein at (0, 4) this one is 6 away and Open about 11.7, so Boxed is the nearer
    // choice and has to be given up before Open is mined. The four walls meet at the corners of a
    // 4 by 4 square with the vein in its middle.
    MineSet* boxed = Vein("Boxed", Vec3(-6.0f, 0.0f, 4.0f));
    Wall(Vec3(-6.0f, 0.0f, 2.0f), Vec3(4.0f, 1.0f, 0.2f));
    Wall(Vec3(-6.0f, 0.0f, 6.0f), Vec3(4.0f, 1.0f, 0.2f));
    Wall(Vec3(-8.0f, 0.0f, 4.0f), Vec3(0.2f, 1.0f, 4.0f));
    Wall(Vec3(-4.0f, 0.0f, 4.0f), Vec3(0.2f, 1.0f, 4.0f));
    MineSet* open = Vein("Open", Vec3(6.0f, 0.0f, -6.0f));
    ASSERT_TRUE(Until([&] { return DamageTaken(open) > 0; }, 3000));
    EXPECT_EQ(DamageTaken(boxed), 0);
}

TEST_F(AutoPlayTest, TakesTheGemAreaMoneyOnlyFromAFewStepsOffOrWithNothingElseToDo) {
    Start();
    MineSet* vein = HardVein("Vein", Vec3(0.0f, 0.0f, 3.0f));
    // Customers' money on the gem side (x > 0), one bundle far off and one a few steps from
    // the vein; the sell side's money (x < 0) is fetched from anywhere. A collected bundle
    // goes back to its pool.
    const engine::GameObject& gemFar = Bundle("GemFar", Vec3(9.0f, 0.0f, -7.0f))->gameObject();
    const engine::GameObject& sellSide = Bundle("SellSide", Vec3(-6.0f, 0.0f, -6.0f))->gameObject();
    ASSERT_TRUE(Until([&] { return !sellSide.activeSelf(); }, 900));
    ASSERT_TRUE(Until([&] { return DamageTaken(vein) > 0; }, 900));
    // About 3.2 from the vein, against about 13.5 for GemFar. Both lie on the gem side, so
    // distance alone accounts for the different treatment.
    const engine::GameObject& gemNear = Bundle("GemNear", Vec3(2.5f, 0.0f, 1.0f))->gameObject();
    ASSERT_TRUE(Until([&] { return !gemNear.activeSelf(); }, 600));
    // With swings of 10, more than 20 takes at least three of them, so the bot has settled at the
    // vein again and did not just pass it.
    ASSERT_TRUE(Until([&] { return DamageTaken(vein) > 20; }, 600)) << "back to the vein";
    Frames(600);
    EXPECT_TRUE(gemFar.activeSelf()) << "a far bundle does not take the miner off its vein";

    vein->gameObject().SetActive(false);
    ASSERT_TRUE(Until([&] { return !gemFar.activeSelf(); }, 1200))
        << "with no vein left the far bundle is fetched";
}

TEST_F(AutoPlayTest, GivesUpPiecesItCannotTakeAndGoesOnMining) {
    AutoPlay::Options options;
    options.targetFrames = 240;
    options.giveUpFrames = 100000;
    Start(options);
    // A piece the bag never takes (it lies up out of the miner's reach), on the way; two
    // more behind a long wall, each nearest by turns as the miner runs along it.
    Piece("Stuck", 0, Vec3(1.5f, 3.0f, 0.0f));
    ASSERT_TRUE(Until([&] { return bot->goal() == AutoPlay::Goal::Pick; }, 5));
    ASSERT_TRUE(Until([&] { return bot->goal() != AutoPlay::Goal::Pick; }, 600));

    // Runs from x = -15 to x = 15. The pieces behind it sit at x = -0.6 and x = 0.6, so the nearer
    // one changes whenever the miner crosses x = 0, and giving up has to work in spite of those
    // changes of target.
    Wall(Vec3(0.0f, 0.0f, 3.0f), Vec3(30.0f, 1.0f, 0.2f));
    const engine::GameObject* left = Piece("BehindL", 0, Vec3(-0.6f, 0.0f, 5.0f));
    const engine::GameObject* right = Piece("BehindR", 0, Vec3(0.6f, 0.0f, 5.0f));
    MineSet* vein = HardVein("Vein", Vec3(0.0f, 0.0f, -6.0f));
    ASSERT_TRUE(Until([&] { return DamageTaken(vein) > 0; }, 3000));
    EXPECT_FALSE(Taken(left));
    EXPECT_FALSE(Taken(right));
}

TEST_F(AutoPlayTest, TwoMinutesOfPlayWithoutAVeinMinedIsAStall) {
    AutoPlay::Options options;
    // 300 frames are 5 seconds at 60 frames a second, the figure the message reports.
    options.stallFrames = 300;
    Start(options);
    HardVein("Rock", Vec3(0.0f, 0.0f, 3.0f));
    Frames(250);
    // Restarts the count: the 250 frames before it and the 250 after it would otherwise add up to
    // 500 and pass the limit of 300.
    gm->CurrentMineSetCount += 1;  // a vein mined elsewhere
    Frames(250);
    pc->IsTouchStop = true;  // the clear walk is not play
    // These 400 frames would pass the limit alone, but they do not count while IsTouchStop is set.
    // The count stands at about 250 when play resumes, and the 60 frames further down take it to
    // about 310.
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
             // The loop condition is <=, so this makes kObjectSlack + 1 objects, one past the
             // slack.
             for (int i = 0; i <= AutoPlay::kObjectSlack; ++i)
                 world_->CreateGameObject("Leak");
         }}};
    for (const Case& c : cases) {
        AutoPlay::Options options;
        options.objectGrowth = 1.0f;
        // Builds a new world and bot for each case, so the value broken by one case does not carry
        // over into the next.
        Start(options);
        Frames(2);
        ASSERT_EQ(bot->failure(), "") << c.what;
        c.breakIt();
        Frames(1);
        // The frame count is read after the step, so it names the frame in which the bot noticed
        // the damage. Only the start of the message is compared, which leaves room for details
        // such as the object counts.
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
    // Asked directly, without stepping, so no frame runs with a NaN position. The second call
    // shows that CheckInvariants() judges the present state, whereas failure() keeps the first
    // message.
    EXPECT_EQ(bot->CheckInvariants(), "the avatar's position is not finite");
    avatar->transform().SetPosition(p);
    EXPECT_EQ(bot->CheckInvariants(), "");
}

}  // namespace
}  // namespace avatartest
