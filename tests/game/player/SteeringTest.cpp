// Steering by scripted pointer and keys, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/KeyCode.h"
#include "engine/render/Material.h"
#include "game/player/PlayerController.h"
#include "tests/game/player/AvatarFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace avatartest {
namespace {

TEST_F(AvatarTest, APressOnTheHudNeitherSteersNorShowsTheJoystickButItsReleaseStops) {
    withHud = true;
    Build();
    Vein("A", Vec3(0.0f, 0.0f, 1.0f));
    UIManager::instance->OnOffTouchSafe(true);  // a widget under every point of the screen
    const long long f = frame() + 1;
    script->PointerDown(f, {500, 500});
    script->PointerMove(f + 1, {500, 700});
    script->PointerUp(f + 3, {500, 700});
    // These are frames f to f + 2, so the press and the move have happened while the release at f
    // + 3 is still to come.
    Frames(3);
    EXPECT_FALSE(JoystickShown());
    EXPECT_FALSE(player->IsMove());
    EXPECT_EQ(avatar->transform().position(), Vec3(0.0f));
    EXPECT_FALSE(player->isAttack());
    Frames(1);
    EXPECT_FALSE(JoystickShown());
    EXPECT_TRUE(player->isAttack());  // the release stopped the avatar, which found the vein
}

TEST_F(AvatarTest, AHeldPressStartsTheWalkOnlyOnceThePointerMoves) {
    withHud = true;
    Build();
    const long long f = frame() + 1;
    script->PointerDown(f, {500, 500});
    script->PointerMove(f + 5, {501, 500});
    script->PointerMove(f + 6, {501, 600});
    script->PointerUp(f + 30, {501, 600});
    // In frames f to f + 4 the pointer rests where it went down: the joystick shows, but without
    // an offset there is no direction and no walk.
    Frames(5);
    EXPECT_TRUE(JoystickShown());
    EXPECT_FALSE(player->IsMove());
    EXPECT_EQ(anim().currentState(), "Idle");
    EXPECT_EQ(pc->dir(), Vec3(0.0f));
    EXPECT_EQ(avatar->transform().position(), Vec3(0.0f));

    Frames(1);  // one pixel to the right
    EXPECT_TRUE(player->IsMove());
    EXPECT_EQ(anim().currentState(), "Skate");
    // There is no dead zone: one pixel already gives a full unit direction, and the first step
    // falls in the same frame.
    EXPECT_EQ(pc->dir(), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(avatar->transform().position().x, 3.6f * kFrame, 1e-5f);

    // Screen up is world +z; the length of the drag does not matter.
    Frames(1);
    // The offset is taken from the press point, so it is (1, 100) here and its unit vector has a z
    // of about 0.99995.
    const Vec3 d = pc->dir();
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-6f);
    EXPECT_NEAR(d.z, 100.0f / std::sqrt(100.0f * 100.0f + 1.0f), 1e-6f);
    const float z0 = avatar->transform().position().z;
    Frames(10);
    EXPECT_NEAR(avatar->transform().position().z - z0, 10 * 3.6f * kFrame * d.z, 1e-4f);

    // 5 + 1 + 1 + 10 + 14 = 31 frames, so the last one is f + 30, the frame of the release.
    Frames(14);
    EXPECT_FALSE(player->IsMove());
    EXPECT_FALSE(JoystickShown());
}

TEST_F(AvatarTest, BlockingTouchEndsARunningDrag) {
    withHud = true;
    Build();
    const long long f = frame() + 1;
    script->Drag(f, {500, 500}, {500, 900}, 40);
    Frames(5);
    EXPECT_TRUE(player->IsMove());
    EXPECT_TRUE(JoystickShown());
    // The 40-frame drag is still held down, so no release arrives in these frames and the flag
    // alone must end the walk and hide the joystick.
    pc->IsTouchStop = true;
    Frames(1);
    EXPECT_FALSE(player->IsMove());
    EXPECT_FALSE(JoystickShown());
    const Vec3 p = avatar->transform().position();
    Frames(5);
    EXPECT_EQ(avatar->transform().position(), p);
}

TEST_F(AvatarTest, TurningBackOnTheWalkwayFlipsItsScrollOnce) {
    Build();
    auto belt = std::make_shared<engine::Material>();
    gm->_movingWalkMat = belt;
    Tagged("walk", "MovingWalk", Vec3(0.0f), Vec3(4.0f, 1.0f, 40.0f));
    Frames(1);
    ASSERT_TRUE(player->IsOnMovingWalk());
    const long long f = frame() + 1;
    script->PointerDown(f, {500, 500});
    script->PointerMove(f + 1, {500, 600});  // up: the walkway already runs up
    script->PointerMove(f + 3, {500, 400});  // down
    script->PointerMove(f + 5, {500, 300});  // further down
    script->PointerUp(f + 8, {500, 300});
    // Up to f + 2 the heading agrees with the walkway's initial state, so no scroll starts.
    Frames(3);
    EXPECT_TRUE(pc->isMovingUp());
    EXPECT_FALSE(gm->IsMovingWalkScrolling());
    // At f + 3 the heading turns against isMovingUp, which flips it and starts the scroll. The
    // move at f + 5 keeps the heading, so nothing flips again.
    Frames(2);
    EXPECT_FALSE(pc->isMovingUp());
    EXPECT_TRUE(gm->IsMovingWalkScrolling());
    const float y0 = belt->GetTextureOffset("_MainTex").y;
    Frames(4);
    EXPECT_FALSE(pc->isMovingUp());
    EXPECT_GT(belt->GetTextureOffset("_MainTex").y, y0);  // the belt now runs down
    EXPECT_FLOAT_EQ(player->speed(), 7.0f);
}

TEST_F(AvatarTest, AfterAStageClearTheWalkwayTurnsDownWithTheMinerAgain) {
    Build();
    auto belt = std::make_shared<engine::Material>();
    gm->_movingWalkMat = belt;
    Tagged("walk", "MovingWalk", Vec3(0.0f), Vec3(4.0f, 1.0f, 40.0f));
    Frames(1);
    gm->FirstOnMovingWalk();
    const auto dragDown = [this] {
        const long long f = frame() + 1;
        script->PointerDown(f, {500, 500});
        script->PointerMove(f + 1, {500, 400});
        script->PointerUp(f + 4, {500, 400});
        // Six frames reach f + 5, one past the release, so the drag is over when this returns.
        Frames(6);
    };
    dragDown();
    ASSERT_FALSE(pc->isMovingUp());

    // The stage clear stops the scroll and walks the miner into the next stage, whose first
    // walkway segment starts the scroll upward.
    gm->StageReset();
    pc->PlayerClearMove();
    // The walk takes 0.2 + 0.2 + 1.56 s, just under 2 s, so 2.2 s sees it end.
    Seconds(2.2f);
    ASSERT_TRUE(avatar->GetComponent<engine::NavMeshAgent>()->enabled()) << "the walk ended";
    gm->FirstOnMovingWalk();
    ASSERT_TRUE(player->IsOnMovingWalk());
    // The first downward drag left this false. It has to be true again here, since the belt turns
    // when the heading differs from it; a stale false would let the next downward drag pass
    // without turning the belt.
    EXPECT_TRUE(pc->isMovingUp());

    dragDown();
    EXPECT_FALSE(pc->isMovingUp());
    const float y0 = belt->GetTextureOffset("_MainTex").y;
    Frames(4);
    EXPECT_GT(belt->GetTextureOffset("_MainTex").y, y0);  // the belt runs down with the miner
}

TEST_F(AvatarTest, ArrowKeysAndWasdSteerLikeADrag) {
    Build();
    const long long f = frame() + 1;
    script->HoldKey(f, engine::KeyCode::W, 10);
    script->HoldKey(f, engine::KeyCode::RightArrow, 10);
    Frames(1);
    EXPECT_TRUE(player->IsMove());
    // Two keys together give (1, 1), scaled to unit length so that a diagonal is no faster: each
    // axis gets about 0.707.
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(pc->dir().x, s, 1e-6f);
    EXPECT_NEAR(pc->dir().z, s, 1e-6f);
    Frames(9);
    const Vec3 p = avatar->transform().position();
    // Ten frames of 1/60 s at 3.6 units a second cover 0.6 units, about 0.42 of them along z. The
    // eleventh frame has no key held and must stop without another step.
    EXPECT_NEAR(p.z, 10 * 3.6f * kFrame * s, 1e-4f);
    Frames(1);
    EXPECT_FALSE(player->IsMove());
    EXPECT_EQ(anim().currentState(), "Idle");
    EXPECT_EQ(avatar->transform().position(), p);
}

}  // namespace
}  // namespace avatartest
