/*
 * Checks how the controller stacks collected pieces in the bag, sells them, empties the bag,
 * applies upgrades and walks the avatar through a stage clear. Apart from the slot check, the
 * tests build a world, step it at 60 frames a second and compare the controller's state with the
 * player's. The two bag counts differ: the controller counts pieces, while the player adds up
 * their weight, which is level plus one. Saved values and the fixture's flags are set before
 * Build, because Build creates the objects that read them.
 */
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace avatartest {
namespace {

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

class ControllerTest : public AvatarTest {
protected:
    // Pieces touched by the avatar fly to it through the ore flow and into the stack.
    void Build() {
        // The flag has to be raised before the base Build runs, as it shapes what that call sets
        // up.
        withOreFlow = true;
        AvatarTest::Build();
    }
    // Pieces p0, p1, ... of the given levels, collected in that order.
    void Collect(const std::vector<int>& pieceLevels) {
        for (std::size_t i = 0; i < pieceLevels.size(); ++i) {
            // Each piece appears right at the avatar and gets a frame of its own, so the bag order
            // equals the index order.
            Piece("p" + std::to_string(i), pieceLevels[i], avatar->transform().position());
            Frames(1);
        }
    }
};

// Up to slot 59 the height is −0.4 + 0.4 for each full layer of three: slot 59 lies in layer 19,
// which gives 7.2. Slot 60 drops back to 4.0, below the top of the first sixty, and slot 120
// starts at 8.0. From 60 on, the place at z = −0.6 comes first in its layer instead of last.
TEST(BagSlotTest, SlotsStackInLayersOfThreeAndOverflowAboveTheSixtieth) {
    struct Case {
        int k;
        Vec3 pos;
    };
    const Case cases[] = {
        {0, {-0.25f, -0.4f, -0.4f}}, {1, {0.25f, -0.4f, -0.4f}}, {2, {0.0f, -0.4f, -0.6f}},
        {3, {0.25f, 0.0f, -0.4f}},   {4, {-0.25f, 0.0f, -0.4f}}, {5, {0.0f, 0.0f, -0.6f}},
        {6, {-0.25f, 0.4f, -0.4f}},  {59, {0.0f, 7.2f, -0.6f}},  {60, {0.0f, 4.0f, -0.6f}},
        {61, {-0.25f, 4.0f, -0.4f}}, {62, {0.25f, 4.0f, -0.4f}}, {63, {0.0f, 4.4f, -0.6f}},
        {120, {0.0f, 8.0f, -0.6f}},
    };
    for (const Case& c : cases)
        ExpectNear(PlayerController::BagSlot(c.k), c.pos, "slot " + std::to_string(c.k));
}

TEST_F(ControllerTest, PiecesGoIntoTheirSlotsAndGrowIn) {
    Build();
    ExpectNear(pc->bagPos()[4], PlayerController::BagSlot(4), "table");
    // Without this the bag would be full at weight 9, far short of the 61 pieces needed to reach
    // the first slot past the sixtieth.
    pc->OnOffInfBagSize(true);
    std::vector<int> levels(61, 0);
    Collect(levels);
    ASSERT_EQ(pc->bagCount(), 61);
    EXPECT_EQ(player->bagCount(), 61);
    engine::GameObject* last = pc->mineStack().back();
    EXPECT_EQ(last->name, "p60");
    EXPECT_EQ(last->transform().parent(), Player::BagTransform);
    ExpectNear(last->transform().localPosition(), {0.0f, 4.0f, -0.6f}, "piece 61");
    EXPECT_LT(last->transform().localScale().x, 0.2f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(last->transform().localScale().x, 1.0f);
    ExpectNear(pc->mineStack().front()->transform().localPosition(), pc->bagPos()[0], "piece 1");
}

TEST_F(ControllerTest, TheSellZoneSellsOnePieceEveryTwentiethLastCollectedFirst) {
    withHud = true;  // the diamonds fly to its counter
    Build();
    Collect({0, 1, 0, 2, 0});
    world_->Find("p1")->GetComponent<MinePiece>()->IsDiaPiece = true;
    // Weights are 1 + 2 + 1 + 3 + 1 = 8, one below the base capacity of 9, so the five pieces fit.
    EXPECT_EQ(player->bagCount(), 8);
    gm->TotalMineSetCount = 30;  // the stage's prices
    dm->InitDatas();
    Tagged("sell", "SellZone", Vec3(10.0f, 0.0f, 0.0f), Vec3(2.0f));
    Frames(1);
    avatar->transform().SetPosition({10.0f, 0.0f, 0.0f});
    Frames(1);  // the avatar enters the zone in this frame's contacts
    const long long entered = frame();
    std::vector<long long> popped;
    std::vector<std::string> order;
    int before = pc->bagCount();
    while (frame() < entered + 20) {
        Frames(1);
        if (pc->bagCount() != before) {
            popped.push_back(frame() - entered);
            before = pc->bagCount();
        }
    }
    // 0.05, 0.10, 0.15, 0.20 and 0.25 s after entering.
    EXPECT_EQ(popped, (std::vector<long long>{3, 6, 9, 12, 15}));
    EXPECT_EQ(player->bagCount(), 0);
    EXPECT_FALSE(pc->isSelling());
    // p4 was collected last and so left first. It now hangs under items, not under the bag, and
    // there is no bundle yet because payment comes on landing.
    engine::GameObject* first = world_->Find("p4");
    EXPECT_EQ(first->transform().parent(), &items->transform());
    EXPECT_TRUE(Bundles().empty());

    // Each lands on the selling point 1 s after it left: a diamond for the diamond piece,
    // then the piece goes back to its pool and the money bundle of its level drops.
    Seconds(1.0f);
    // The last sale was at frame 15 and its flight takes 60 more, so it ends at 75; this check
    // runs at 80, after the five landings. The pointer can still be read because a pooled piece is
    // kept, although Find no longer returns it.
    ExpectNear(first->transform().position(), pc->sellPos(), "landing");
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 0.0f);
    for (const char* name : {"p0", "p1", "p2", "p3", "p4"})
        EXPECT_EQ(world_->Find(name), nullptr) << name << " is back in its pool";
    const std::vector<double> paid = Bundles();  // levels 0, 2, 0, 1, 0
    ASSERT_EQ(paid.size(), 5u);
    EXPECT_GT(paid[0], 0.0);
    EXPECT_EQ(paid[2], paid[0]);
    EXPECT_EQ(paid[4], paid[0]);
    EXPECT_GT(paid[3], paid[0]);
    EXPECT_GT(paid[1], paid[3]);
    EXPECT_EQ(FlyingDiamonds(), 1);
}

TEST_F(ControllerTest, LeavingTheZoneMidSaleKeepsTheRestInTheBag) {
    Build();
    Collect({0, 0, 0, 0, 0});
    Tagged("sell", "SellZone", Vec3(10.0f, 0.0f, 0.0f), Vec3(2.0f));
    avatar->transform().SetPosition({10.0f, 0.0f, 0.0f});
    Frames(1);
    // Sales fall on frames 3 and 6 after entering, and the next is due on 9. The avatar leaves on
    // frame 8, so three of the five pieces remain.
    Frames(7);  // two sold
    avatar->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(pc->isSelling());
    Seconds(1.0f);
    EXPECT_EQ(pc->bagCount(), 3);
    EXPECT_EQ(player->bagCount(), 3);
    pc->StopSelling();  // not running: nothing
    pc->SellingMinePiece();
    EXPECT_EQ(pc->bagCount(), 2);
    pc->SellingMinePiece();
    pc->SellingMinePiece();
    pc->SellingMinePiece();  // empty: nothing
    EXPECT_EQ(pc->bagCount(), 0);
    EXPECT_EQ(player->bagCount(), 0);
}

TEST_F(ControllerTest, TheEndingVeinEmptiesTheBagWithoutPayAndBlocksTouch) {
    withHud = true;
    Build();
    Collect({1, 3, 2});  // 2 + 4 + 3 = 9: full
    EXPECT_TRUE(player->isMax());
    // Clearing hands the pieces straight back to their pool instead of flying them to the selling
    // point, so no bundle appears. It also raises IsTouchStop, which stays up until
    // EndClearAction.
    pc->PlayerBagClear();
    for (const char* name : {"p0", "p1", "p2"})
        EXPECT_EQ(world_->Find(name), nullptr) << name << " is back in its pool";
    EXPECT_TRUE(Bundles().empty()) << "no pay";
    EXPECT_EQ(pc->bagCount(), 0);
    EXPECT_EQ(player->bagCount(), 0);
    EXPECT_FALSE(player->isMax());
    EXPECT_TRUE(pc->IsTouchStop);

    // Touch stays blocked until the clear sequence ends.
    script->Drag(frame() + 1, {500, 500}, {500, 700}, 10);
    Frames(12);
    EXPECT_FALSE(JoystickShown());
    EXPECT_EQ(avatar->transform().position(), Vec3(0.0f));
    UIManager::instance->OnOffTouchSafe(true);  // as the stage clear's sequence raises it
    pc->EndClearAction();
    EXPECT_FALSE(TouchSafeShown());
    EXPECT_FALSE(pc->IsTouchStop);
    EXPECT_TRUE(On(player->footEffect()));
}

TEST_F(ControllerTest, AIDamageCountsThePowerLevelsOfThisStage) {
    engine::PlayerPrefs::SetInt("StageNumber", 5);  // a stage that can start two levels behind
    engine::PlayerPrefs::SetInt("Stage_Power", -2);
    engine::PlayerPrefs::SetInt("PowerSkill", 1);
    Build();
    // The damage is 6, plus 6 for each power level above the stage's starting level. From −2 to 1
    // is three levels, so 6 + 18 = 24.
    EXPECT_EQ(pc->AIDamage(), 24);
    const int damage = player->damage();
    // PowerLevelUp does not raise the stored level itself, so the level is set first.
    dm->PlayerDatas.PowerSkill = 2;
    pc->PowerLevelUp();
    EXPECT_EQ(pc->AIDamage(), 30);
    EXPECT_EQ(player->damage(), damage + 10);
    const int capacity = player->bagMaxCount();
    pc->BagLevelUp();
    EXPECT_EQ(player->bagMaxCount(), capacity + 3);
}

TEST_F(ControllerTest, TheStageClearWalk) {
    engine::PlayerPrefs::SetInt("StageNumber", 1);
    Build();
    avatar->transform().SetPosition({3.0f, 0.5f, 8.0f});
    avatar->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    pc->PowerLevelUp();
    EXPECT_EQ(player->damage(), 30);
    dm->PlayerDatas.PowerSkill = 3;  // the stage-end save rebased the levels
    dm->StageLevelDatas.Stage_PowerLevel = 3;
    const long long start = frame();
    pc->PlayerClearMove();
    // With both levels at 3 nothing counts as bought in this stage, so the AI damage falls to 6
    // and the player's to the base of stage 1, which is 20.
    EXPECT_EQ(pc->AIDamage(), 6);
    EXPECT_EQ(player->damage(), 20);
    EXPECT_FLOAT_EQ(player->speed(), 3.9f);
    EXPECT_FALSE(avatar->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_NEAR(avatar->transform().forward().z, 1.0f, 1e-5f);
    EXPECT_EQ(anim().currentState(), "Skate");

    // With no scenery the first leg ends at the stage start: 0.2 s there, 0.2 s over the
    // bridge, then 1.56 s from z = −35 back to the stage start.
    while (frame() < start + 130) {
        // From frame 24 the last leg takes 1.56 × 60 = 93.6 frames, so frame 117 must still skate.
        // Running on to 130 leaves time for Idle and for the agent to be switched on again.
        Frames(1);
        const Vec3 p = avatar->transform().position();
        if (frame() - start == 12) ExpectNear(p, {0.0f, 0.5f, 0.0f}, "first leg");
        if (frame() - start == 24) ExpectNear(p, {0.0f, 0.5f, -35.0f}, "jump back");
        if (frame() - start == 117) {
            EXPECT_EQ(anim().currentState(), "Skate");
        }
    }
    ExpectNear(avatar->transform().position(), {0.0f, 0.5f, 0.0f}, "end");
    EXPECT_TRUE(avatar->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_EQ(anim().currentState(), "Idle");
}

}  // namespace
}  // namespace avatartest
