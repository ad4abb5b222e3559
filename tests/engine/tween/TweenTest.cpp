/*
 * Drives tweens on a live World one fixed step at a time and compares the target's transform,
 * material or component with values worked out by hand. A test starts a tween through a Do
 * function, chains its settings on the returned handle, steps frames, then reads both the target
 * and the handle's active and complete states. Frame counts stand for seconds: 30 steps cover a
 * 0.5 second tween. The last test needs no World and checks the easing curves directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

// Each test gets a fresh World with one object in it. The raw `go` pointer and the reference from
// t() are usable only until that object is destroyed.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { go = world.CreateGameObject("target"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(Time::kFixedStep);
    }
    Transform& t() { return go->transform(); }

    World world;
    GameObject* go = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

TEST_F(TweenTest, DefaultEasingIsOutQuadAndTheEndValueLandsOnTheLastFrame) {
    auto tween = DoMove(t(), Vec3(2, 0, 0), 1.0f);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    Frames(30);
    // Half the time under OutQuad gives 1 - (1 - 0.5)^2 = 0.75 of the way, so x is 1.5 rather than
    // 1.
    EXPECT_NEAR(t().position().x, 2.0f * 0.75f, kTol);
    Frames(29);
    EXPECT_TRUE(tween->IsActive());
    Frames(1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    // Compared exactly, not within kTol: the last frame must leave the end value itself, with no
    // rounding left over from interpolation.
    EXPECT_EQ(t().position(), Vec3(2, 0, 0));
}

TEST_F(TweenTest, YoyoOfTwoLoopsReachesTheEndHalfwayAndEndsWhereItBegan) {
    t().SetPosition(Vec3(1, 2, 3));
    int completions = 0;
    auto tween = DoMove(t(), Vec3(5, 2, 3), 0.5f)
                     ->SetEase(Ease::Linear)
                     ->SetLoops(2, LoopType::Yoyo)
                     ->OnComplete([&] { ++completions; });
    Frames(30);
    ExpectNear(t().position(), Vec3(5, 2, 3));
    EXPECT_EQ(completions, 0);
    // One loop lasts 30 frames, so frame 45 is halfway through the way back: from x = 5 towards 1,
    // that is 3.
    Frames(15);
    ExpectNear(t().position(), Vec3(3, 2, 3));
    Frames(15);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsActive());
    ExpectNear(t().position(), Vec3(1, 2, 3));
    // Stepping on past the end shows that the completion callback does not fire a second time.
    Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStartEachLoop) {
    DoLocalMoveY(t(), 1.0f, 0.5f)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Restart);
    Frames(45);  // half of the second loop
    EXPECT_NEAR(t().localPosition().y, 0.5f, kTol);
    Frames(45);
    EXPECT_NEAR(t().localPosition().y, 1.0f, kTol);
}

TEST_F(TweenTest, IncrementalLoopsContinueByTheSameChange) {
    auto move = DoMoveX(t(), 1.0f, 0.5f)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Incremental);
    GameObject* spinner = world.CreateGameObject("spinner");
    // Minus one loops means endless. At 2.5 loops of 90 degrees each the turn has added up to 225.
    DoLocalRotate(spinner->transform(), Vec3(0, 90, 0), 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Incremental);
    Frames(75);  // 2.5 loops
    EXPECT_NEAR(t().position().x, 2.5f, kTol);
    EXPECT_NEAR(Angle(spinner->transform().localRotation(), Euler(0, 225, 0)), 0.0f, 0.05f);
    Frames(15);
    EXPECT_TRUE(move->IsComplete());
    EXPECT_NEAR(t().position().x, 3.0f, kTol);
    Frames(600);  // an endless loop never completes
    // The finished move has left the service, so the one tween still counted is the endless
    // spinner.
    EXPECT_EQ(world.Get<TweenService>().activeCount(), 1);
}

TEST_F(TweenTest, ShortestRotationTurnsTheNearWayAndBeyond360SpinsFully) {
    // A turn to 270 is the same as one to -90 and is shorter that way, so halfway is -45 rather
    // than 135.
    DoRotate(t(), Vec3(0, 270, 0), 1.0f)->SetEase(Ease::Linear);
    GameObject* spinner = world.CreateGameObject("spinner");
    // A shortest-path turn to 360 would not move at all, since it equals the starting rotation.
    // Beyond360 keeps the full angle, which gives 180 at the midpoint.
    DoLocalRotate(spinner->transform(), Vec3(0, 360, 0), 1.0f, RotateMode::Beyond360)
        ->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Angle(t().rotation(), Euler(0, -45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(spinner->transform().localRotation(), Euler(0, 180, 0)), 0.0f, 0.05f);
    Frames(30);
    EXPECT_NEAR(Angle(t().rotation(), Euler(0, 270, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(spinner->transform().localRotation(), Identity()), 0.0f, 0.05f);
}

TEST_F(TweenTest, DelayHoldsTheTargetAndTheStartIsReadWhenItEnds) {
    auto tween = DoLocalMoveZ(t(), 10.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.5f);
    Frames(15);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_EQ(t().localPosition().z, 0.0f);
    t().SetLocalPosition(Vec3(0, 0, 4));  // moved by something else while waiting
    // The first 15 frames use up the rest of the delay and the next 30 are half the tween.
    // Starting from the moved z of 4, that gives 4 + (10 - 4) * 0.5 = 7; a start read at creation
    // would give 5.
    Frames(15 + 30);
    EXPECT_NEAR(t().localPosition().z, 7.0f, kTol);
    Frames(30);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_NEAR(t().localPosition().z, 10.0f, kTol);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    bool completed = false;
    auto tween = DoScale(t(), 3.0f, 1.0f)->OnComplete([&] { completed = true; });
    auto other = DoMoveY(t(), 4.0f, 1.0f);
    Frames(30);
    tween->Kill();
    const Vec3 at = t().localScale();
    EXPECT_EQ(KillTweensOf(&t()), 1);  // only the move was still active
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
    EXPECT_FALSE(other->IsActive());
    EXPECT_EQ(t().localScale(), at);
    // The scale started at 1 and was heading for 3, so a value strictly between them shows that
    // Kill neither rewound the tween nor jumped to its end.
    EXPECT_GT(at.x, 1.0f);
    EXPECT_LT(at.x, 3.0f);
    tween->Kill();  // safe on an ended tween
}

// Destroys its own object from inside Update, so the target disappears partway through a frame
// while tweens on it are still active.
struct Destroyer : Component {
    void Update() override {
        if (Time::frameCount == 10) Destroy(&gameObject());
    }
};

TEST_F(TweenTest, DestroyedTargetIsNeverTouchedAgain) {
    int sets = 0;
    bool completed = false;
    // Taken while the object is alive and used only to create the tweens; t() must not be called
    // once the object is destroyed.
    Transform* tr = &t();
    // The getter and setter say nothing about a target, so the last argument ties this tween's
    // life to the object.
    auto value =
        DoTo([] { return 0.0f; }, [&](const float&) { ++sets; }, 1.0f, 1.0f, Ref<Object>(go))
            ->OnComplete([&] { completed = true; });
    auto move = DoMove(*tr, Vec3(9, 9, 9), 1.0f);
    auto jump = DoJump(*tr, Vec3(0, 0, 5), 1.0f, 2, 1.0f);
    auto shake = DoShakeRotation(*tr, 1.0f);
    go->AddComponent<Destroyer>();
    Frames(9);
    EXPECT_EQ(sets, 9);
    Frames(1);  // destroyed in Update, before this frame's tweens run
    EXPECT_EQ(sets, 9);
    Frames(60);  // the object is freed by now; ASan sees any touch
    EXPECT_EQ(sets, 9);
    EXPECT_FALSE(completed);
    for (const auto& tween : {value, move, jump, shake}) {
        EXPECT_FALSE(tween->IsActive());
        EXPECT_FALSE(tween->IsComplete());
    }
    EXPECT_EQ(world.Get<TweenService>().activeCount(), 0);
}

TEST_F(TweenTest, GameTimeTweensStopAtTimeScaleZeroWhileRealTimeOnesRun) {
    GameObject* other = world.CreateGameObject("ui");
    auto game = DoMoveX(t(), 1.0f, 0.5f);
    auto real = DoMoveX(other->transform(), 1.0f, 0.5f)->SetRealTime();
    Time::timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(t().position().x, 0.0f);
    EXPECT_TRUE(real->IsComplete());
    EXPECT_EQ(other->transform().position().x, 1.0f);
    // Time::timeScale is shared static state, so it has to be put back. The 30 frames that follow
    // complete the game-time tween in full, as it gained nothing while the scale was zero.
    Time::timeScale = 1.0f;
    Frames(30);
    EXPECT_TRUE(game->IsComplete());
}

TEST_F(TweenTest, JumpArcsRiseToTheirHeightAndLandOnTheLine) {
    t().SetPosition(Vec3(0, 1, 0));
    // Two arcs share one second, 30 frames each. At frame 15 the height is the base 1 plus 2,
    // while z has covered a quarter of 4.
    DoJump(t(), Vec3(0, 1, 4), 2.0f, 2, 1.0f)->SetEase(Ease::Linear);
    Frames(15);  // top of the first arc
    ExpectNear(t().position(), Vec3(0, 3, 1));
    Frames(15);  // first landing
    ExpectNear(t().position(), Vec3(0, 1, 2));
    Frames(30);
    EXPECT_EQ(t().position(), Vec3(0, 1, 4));

    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().SetPosition(Vec3(10, 0, 0));
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    DoLocalJump(child->transform(), Vec3(0, 0, 2), 1.0f, 1, 0.5f)->SetEase(Ease::Linear);
    Frames(15);
    ExpectNear(child->transform().localPosition(), Vec3(0, 1, 1));
    Frames(15);
    // The local landing point (0, 0, 2) under a parent at x = 10 is (10, 0, 2) in world space.
    ExpectNear(child->transform().position(), Vec3(10, 0, 2));
}

TEST_F(TweenTest, ShakeLeavesTheStartAndReturnsToIt) {
    const Quat start = Euler(0, 30, 0);
    t().SetLocalRotation(start);
    auto shake = DoShakeRotation(t(), 1.0f, 20.0f, 10, 90.0f, true);
    float widest = 0.0f;
    // Stops one frame short of the end, so the widest angle is sampled only while the shake is
    // running.
    for (int i = 0; i < 59; ++i) {
        Frames(1);
        widest = std::max(widest, Angle(t().localRotation(), start));
    }
    EXPECT_GT(widest, 5.0f);
    // Three equal perpendicular offsets combine to about sqrt(3) = 1.73 times one of them; 1.8
    // leaves a little room, for a limit of 36 degrees.
    EXPECT_LT(widest, 20.0f * 1.8f);  // at most `strength` on each of the three axes
    Frames(1);
    EXPECT_TRUE(shake->IsComplete());
    EXPECT_NEAR(Angle(t().localRotation(), start), 0.0f, 0.01f);
}

struct Label : Component {
    Vec4 color{1, 1, 1, 1};
};

TEST_F(TweenTest, FadesAndOffsetsReachTheirEnds) {
    auto label = go->AddComponent<Label>();
    auto material = std::make_shared<Material>();
    DoFade(*label, 0.0f, 0.5f);
    DoFade(material, 0.25f, 0.5f);
    DoOffset(material, Vec2(0, -2), 0.5f)->SetEase(Ease::Linear);
    // The property name sends this offset to emissionOffset, so it runs beside the main texture's
    // tween without disturbing it.
    DoOffset(material, Vec2(3, 0), 0.5f, "_EmissionMap");
    Frames(15);
    EXPECT_NEAR(material->mainTextureOffset.y, -1.0f, kTol);
    Frames(15);
    EXPECT_EQ(label->color, Vec4(1, 1, 1, 0));
    EXPECT_EQ(material->color, Vec4(1, 1, 1, 0.25f));
    EXPECT_EQ(material->mainTextureOffset, Vec2(0, -2));
    EXPECT_EQ(material->emissionOffset, Vec2(3, 0));
}

TEST_F(TweenTest, MaterialTweenEndsWhenTheMaterialIsReleased) {
    auto material = std::make_shared<Material>();
    auto tween = DoOffset(material, Vec2(1, 1), 1.0f);
    Frames(5);
    // This drops the test's only reference. The tween ends without completing, which it could not
    // do if it kept the material alive itself.
    material.reset();
    Frames(5);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
    // A null material still yields a handle that can be chained on, but one that is not active.
    EXPECT_FALSE(
        DoFade(std::shared_ptr<Material>(), 0.0f, 1.0f)->SetEase(Ease::Linear)->IsActive());
}

TEST_F(TweenTest, CompletionMayChainANewTweenOnTheSameTarget) {
    Transform* tr = &t();
    // The callback captures the pointer by value, because it runs later, from within a frame step.
    DoMoveX(*tr, 1.0f, 0.25f)->OnComplete([tr] {
        DoMoveX(*tr, 0.0f, 0.25f)->SetEase(Ease::Linear);
    });
    Frames(15);
    EXPECT_EQ(tr->position().x, 1.0f);
    Frames(1);  // the chained tween first runs in the next frame
    // The second tween lasts 15 frames, so its first frame moves x by 1/15 from 1 towards 0.
    EXPECT_NEAR(tr->position().x, 1.0f - 1.0f / 15.0f, kTol);
    Frames(14);
    EXPECT_NEAR(tr->position().x, 0.0f, kTol);
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    struct Case {
        Ease ease;
        float half;
    };
    // Midpoints follow from the formulas: InQuint is 0.5^5 = 0.03125, and OutSine is 1 minus
    // InSine's 0.2928932. The Back curves overshoot, so theirs fall outside the range 0 to 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},     {Ease::OutQuad, 0.75f},      {Ease::InQuint, 0.03125f},
        {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f}, {Ease::OutBounce, 0.765625f},
    };
    for (const Case& c : cases) {
        // Adds the curve's enum value to a failure message, since all cases share the same
        // assertions.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 2.0f), 1.0f, 1e-6f);  // clamped
    }
}

}  // namespace
