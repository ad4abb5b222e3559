// Walking, stopping, the reach query and the swings of the attack clip.
#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec3;

namespace avatartest {
namespace {

TEST_F(AvatarTest, MoveWalksAtTheAvatarsSpeedAndTurnsAtOnce) {
    Build();
    player->StartMove();
    EXPECT_TRUE(player->IsMove());
    EXPECT_EQ(anim().currentState(), "Skate");
    EXPECT_TRUE(AudioManager::instance->Source(SoundCue::Skate)->isPlaying());
    Frames(1);  // frame time is now one fixed step
    const Vec3 dir = glm::normalize(Vec3(1.0f, 0.0f, -1.0f));
    player->Move(dir);
    const Vec3 p = avatar->transform().position();
    EXPECT_NEAR(glm::length(p), 3.6f * kFrame, 1e-5f);
    EXPECT_NEAR(glm::dot(avatar->transform().forward(), dir), 1.0f, 1e-5f);
    // The foot effect has no parent, so Move has to carry it along itself.
    EXPECT_EQ(player->footEffect()->position(), p);
    // A zero direction moves nothing and keeps the heading.
    player->Move(Vec3(0.0f));
    EXPECT_NEAR(glm::dot(avatar->transform().forward(), dir), 1.0f, 1e-5f);
    // With a full bag the sell arrow keeps pointing at the sell zone (at −x).
    player->MaxBag();
    player->Move(Vec3(0.0f, 0.0f, 1.0f));
    // The arrow is a child of the avatar, which has just turned to +z, so it must be aimed again
    // to keep its direction in the world.
    EXPECT_NEAR(player->sellArrow()->forward().x, -1.0f, 1e-3f);
    player->StopMove();
    EXPECT_FALSE(AudioManager::instance->Source(SoundCue::Skate)->isPlaying());
}

TEST_F(AvatarTest, StandingNextToTwoVeinsHitsBothUntilOneIsMinedOut) {
    Build();
    MineSet* a = Vein("A", Vec3(0.0f, 0.0f, 1.0f));  // six blocks of 10
    MineSet* b = HardVein("B", Vec3(1.0f, 0.0f, 0.0f));
    Vein("far", Vec3(0.0f, 0.0f, 3.0f));
    const int hpB = HpLeft(b);
    Frames(1);
    // StopMove runs the reach query and starts the attack on what it finds. A and B are near
    // enough; the vein at z = 3 is not.
    player->StopMove();
    ASSERT_EQ(player->mineList().size(), 2u);
    EXPECT_TRUE(player->isAttack());
    EXPECT_EQ(anim().currentState(), "Attack");
    EXPECT_TRUE(On(player->pickaxeTrail()));

    // The hit of the first swing lands 0.25 s in; one swing every 0.5 s.
    Seconds(0.3f);
    EXPECT_EQ(HpLeft(a), 50);
    EXPECT_EQ(HpLeft(b), hpB - 10);
    EXPECT_EQ(haptics, 1);
    EXPECT_TRUE(AudioManager::instance->Source(SoundCue::Hit)->isPlaying());
    // Hits land at 0.25 s and every 0.5 s after that. By 2.3 s there have been five, which leaves
    // 60 − 50 = 10 in A. A swing takes 10 from both veins but gives a single haptic pulse.
    Seconds(0.5f * 4);
    EXPECT_EQ(HpLeft(a), 10);
    EXPECT_EQ(HpLeft(b), hpB - 50);
    ASSERT_EQ(player->mineList().size(), 2u);
    // The sixth hit, at 2.75 s, empties A. It leaves the list, and the attack goes on with B
    // alone.
    Seconds(0.5f);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "A is mined out";
    EXPECT_EQ(gm->CurrentMineSetCount, 1);
    ASSERT_EQ(player->mineList().size(), 1u);
    Seconds(0.5f);
    EXPECT_EQ(HpLeft(b), hpB - 70) << "B is still hit";

    // Haptics follow the settings switch; the swings go on without them.
    EXPECT_EQ(haptics, 7);
    gm->IsHaptic = false;
    Seconds(0.5f);
    EXPECT_EQ(HpLeft(b), hpB - 80);
    EXPECT_EQ(haptics, 7);
}

TEST_F(AvatarTest, TheLastVeinMinedOutEndsTheAttack) {
    withHud = true;  // with the reward manager, which counts the veins the miner mines out
    Build();
    MineSet* a = Vein("A", Vec3(0.0f, 0.0f, 1.0f));
    Frames(1);
    player->StopMove();
    Seconds(0.3f);
    EXPECT_EQ(HpLeft(a), 50);
    EXPECT_TRUE(player->isAttack());
    // Five more hits land by 2.8 s, six in total for A's 60 hit points. With the list empty the
    // attack ends by itself, without another StartMove or StopMove.
    Seconds(0.5f * 5);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(rewards->spawnCheckCount(), 1) << "mined out by the miner, not by an AI miner";
    EXPECT_FALSE(player->isAttack());
    EXPECT_TRUE(player->mineList().empty());
    EXPECT_FALSE(On(player->pickaxeTrail()));
    EXPECT_EQ(anim().currentState(), "Idle");
}

TEST_F(AvatarTest, StoppingWithAFullBagNextToAVeinDoesNotSwing) {
    Build();
    MineSet* a = Vein("A", Vec3(0.0f, 0.0f, 1.0f));
    Frames(1);
    player->MaxBag();
    player->StopMove();
    EXPECT_EQ(anim().currentState(), "Idle");
    // One second would hold two hits, at 0.25 s and 0.75 s, had the full bag not kept StopMove
    // from starting the attack.
    Seconds(1.0f);
    EXPECT_EQ(HpLeft(a), 60);
    EXPECT_EQ(haptics, 0);
}

TEST_F(AvatarTest, WalkingAwayAndStoppingElsewhereEndsTheAttackAfterOneEmptySwing) {
    Build();
    Vein("A", Vec3(0.0f, 0.0f, 1.0f));
    Frames(1);
    player->StopMove();
    Seconds(0.3f);
    // StartMove breaks off the attack at once: it clears the list, hides the trail and switches to
    // the skating clip. The StopMove at x = 10 then queries afresh, finds no vein and falls to
    // Idle.
    player->StartMove();
    EXPECT_FALSE(player->isAttack());
    EXPECT_TRUE(player->mineList().empty());
    EXPECT_FALSE(On(player->pickaxeTrail()));
    EXPECT_EQ(anim().currentState(), "Skate");
    avatar->transform().SetPosition({10.0f, 0.0f, 0.0f});
    player->StopMove();
    EXPECT_EQ(anim().currentState(), "Idle");
}

TEST_F(AvatarTest, ThePickaxeSizeBoostEndingMidSwingLeavesOneEmptySwing) {
    Build();
    MineSet* a = HardVein("A", Vec3(0.0f, 0.0f, 1.95f));  // its near face 1.5 units away
    const int hp = HpLeft(a);
    Frames(1);
    player->StopMove();
    // The near face at 1.5 lies beyond the normal reach of 0.8 but within the boosted 2.0.
    // StopMove is called a second time below to query with the wider reach.
    EXPECT_TRUE(player->mineList().empty());
    pc->OnOffPickaxeSizeUP(true);
    EXPECT_FLOAT_EQ(player->radius(), 2.0f);
    EXPECT_EQ(player->hand()->localScale(), Vec3(2.5f));
    player->StopMove();
    ASSERT_EQ(player->mineList().size(), 1u);
    Seconds(0.3f);
    EXPECT_EQ(HpLeft(a), hp - 10);

    pc->OnOffPickaxeSizeUP(false);
    EXPECT_FLOAT_EQ(player->radius(), 0.8f);
    EXPECT_EQ(player->hand()->localScale(), Vec3(1.0f));
    // Ending the boost drops the vein from the list at once, but the attack plays on. Its next
    // hit, at 0.75 s, finds nothing, still gives the haptic pulse and then ends the attack.
    EXPECT_TRUE(player->mineList().empty());
    EXPECT_TRUE(player->isAttack());
    Seconds(0.5f);
    EXPECT_EQ(HpLeft(a), hp - 10);  // the swing hit nothing ...
    EXPECT_EQ(haptics, 2);          // ... but was struck
    EXPECT_FALSE(player->isAttack());
    EXPECT_EQ(anim().currentState(), "Idle");
}

TEST_F(AvatarTest, EachFreePickaxeRunsItsOwnThirtySecondTimer) {
    Build();
    HardVein("A", Vec3(0.0f, 0.0f, 1.0f));
    Frames(1);
    pc->OnPickaxeItemEffect(FreeItemType::PowerPickaxe);
    EXPECT_TRUE(On(player->pickaxeEffect(0)));
    EXPECT_TRUE(On(player->pickaxeAuraEffect(0)));
    EXPECT_EQ(player->SwingDamage(), 100);
    Seconds(20.0f);
    // A second pickup at 20 s does not prolong the first: the effect is still on at 29.9 s and off
    // at 30.1 s. While it lasts a swing does 100 instead of 10.
    pc->OnPickaxeItemEffect(FreeItemType::PowerPickaxe);
    Seconds(9.9f);
    EXPECT_TRUE(On(player->pickaxeEffect(0)));
    Seconds(0.2f);
    EXPECT_FALSE(On(player->pickaxeEffect(0)));
    EXPECT_FALSE(On(player->pickaxeAuraEffect(0)));
    EXPECT_EQ(player->SwingDamage(), 10);

    // The speed pickaxe quickens a running attack at once and every attack after.
    player->StopMove();
    EXPECT_FLOAT_EQ(anim().speed, 1.0f);
    pc->OnPickaxeItemEffect(FreeItemType::SpeedPickaxe);
    EXPECT_FLOAT_EQ(anim().speed, 1.6f);
    player->StopMove();
    EXPECT_FLOAT_EQ(anim().speed, 1.6f);
    pc->OnPickaxeItemEffect(FreeItemType::TNT);
    EXPECT_FALSE(On(player->pickaxeEffect(0)));
    // The 30 s count from the speed pickup. The TNT taken in between lights no pickaxe effect and
    // leaves this timer alone.
    Seconds(30.0f);
    EXPECT_FALSE(On(player->pickaxeEffect(1)));
    EXPECT_FLOAT_EQ(anim().speed, 1.0f);
}

}  // namespace
}  // namespace avatartest
