/*
 * Drives the Animator through World::Step with hand-made clips and checks what it does to bones
 * and which events it raises. MakeRig builds an object with one child bone, an Animator and an
 * EventLog; a test adds states, starts one, steps the world by chosen times and compares the
 * logged names, the normalized time or the bone's local pose. Event times are in seconds of the
 * clip, while a pose function gets the time as a share of its length. The Pose test fills a Pose
 * directly, without an animator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records every animation event its object receives, with the animator's state at the time.
class EventLog : public Component {
public:
    // The view owns no text, so the name is copied into a string that can be read after the step.
    void OnAnimationEvent(std::string_view name) override { names.emplace_back(name); }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& s : names)
            n += s == name;
        return n;
    }
    std::vector<std::string> names;
};

// Switches its animator to `next` when it hears `trigger`.
class Switcher : public Component {
public:
    std::string trigger, next;
    bool fade = false;
    // This runs while the animator is still raising the events of a step, so the switch happens in
    // the middle of its work.
    void OnAnimationEvent(std::string_view name) override {
        if (name != trigger) return;
        auto* a = GetComponent<Animator>();
        if (fade)
            a->CrossFade(next, 0.2f);
        else
            a->Play(next);
    }
};

// Only the length and the looping have to be given; without a pose function the clip raises its
// events and moves no bone.
AnimationClip Clip(float length, bool loop, std::vector<AnimationEvent> events = {},
                   PoseFn pose = {}) {
    AnimationClip c;
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    c.pose = std::move(pose);
    return c;
}

// A pose that holds the object's first child at x = `x`, turned `yaw` degrees.
PoseFn HoldBone(float x, float yaw) {
    // x and yaw are captured by value because the function is stored in the clip and called long
    // after HoldBone has returned. It ignores the time, so any change seen in the bone comes from
    // blending or from a switch.
    return [x, yaw](GameObject& root, float, Pose& pose) {
        Transform* bone = root.transform().GetChild(0);
        pose.SetLocalPosition(*bone, Vec3(x, 0, 0));
        pose.SetLocalRotation(*bone, Euler(0, yaw, 0));
    };
}

// Plain pointers to what MakeRig created in the world; a Rig frees nothing.
struct Rig {
    GameObject* go;
    Animator* animator;
    EventLog* log;
};

// The bone is made first so that it is child 0, where HoldBone looks for it; children that a test
// adds come after it.
Rig MakeRig(World& world) {
    GameObject* go = world.CreateGameObject("rig");
    world.CreateGameObject("bone", &go->transform());
    auto* animator = go->AddComponent<Animator>();
    auto* log = go->AddComponent<EventLog>();
    return {go, animator, log};
}

// One way of playing: `frames` steps of `frame` seconds each, with the animator running at
// `speed`.
struct PassCase {
    float frame;
    float speed;
    int frames;
};

class AnimatorPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(AnimatorPasses, EveryEventIsRaisedOncePerPassItCrossedInTimeOrder) {
    const PassCase p = GetParam();
    World world;
    Rig rig = MakeRig(world);
    rig.animator->AddState("Attack", Clip(0.3f, true, {{0.05f, "A"}, {0.22f, "B"}}));
    rig.animator->speed = p.speed;
    rig.animator->Play("Attack");
    for (int i = 0; i < p.frames; ++i)
        world.Step(p.frame);

    // In a looping state the normalized time goes on past 1, so times the clip length it gives all
    // the seconds played. Three frames of 0.25 s at speed 1.6 play 1.2 s, which is four passes.
    const double played = static_cast<double>(rig.animator->normalizedTime()) * 0.3;
    // A pass has begun for each event time t ≤ played, plus one per full clip after it.
    auto expected = [played](double t) {
        // With 1.2 s played, A at 0.05 gives floor(1.15 / 0.3) + 1 = 4 and B at 0.22 gives
        // floor(0.98 / 0.3) + 1 = 4.
        return static_cast<int>(std::floor((played - t) / 0.3)) + 1;
    };
    EXPECT_EQ(rig.log->Count("A"), expected(0.05));
    EXPECT_EQ(rig.log->Count("B"), expected(0.22));
    ASSERT_GE(rig.log->names.size(), 2u);
    // A comes before B in every pass, so a lost, doubled or swapped event breaks the alternation
    // even where the counts happen to agree.
    for (std::size_t i = 0; i < rig.log->names.size(); ++i) {
        EXPECT_EQ(rig.log->names[i], i % 2 == 0 ? "A" : "B") << "at " << i;
    }
}

// The first and last cases play more than a whole clip in one frame, 0.4 s and 3 s of 0.3 s, where
// events are easily lost; the other two take many small steps.
INSTANTIATE_TEST_SUITE_P(FramesAndSpeeds, AnimatorPasses,
                         ::testing::Values(PassCase{0.25f, 1.6f, 3},
                                           PassCase{1.0f / 60.0f, 1.6f, 600},
                                           PassCase{1.0f / 60.0f, 1.0f, 97},
                                           PassCase{1.0f, 3.0f, 4}));

TEST(Animator, AQuarterSecondFrameAtSpeedOnePointSixRaisesEachCrossedPassInThatFrame) {
    World world;
    Rig rig = MakeRig(world);
    rig.animator->AddState("Attack", Clip(0.3f, true, {{0.05f, "A"}, {0.22f, "B"}}));
    rig.animator->speed = 1.6f;
    rig.animator->Play("Attack");
    // Each frame plays 0.4 s of a 0.3 s clip.
    const std::vector<std::vector<std::string>> perFrame = {
        {"A", "B", "A"}, {"B", "A"}, {"B", "A", "B"}};
    // The first frame covers 0 to 0.4 s and meets A at 0.05, B at 0.22 and A again at 0.35. The
    // second, up to 0.8, meets B at 0.52 and A at 0.65; the third, up to 1.2, meets B at 0.82, A
    // at 0.95 and B at 1.12.
    for (const auto& want : perFrame) {
        rig.log->names.clear();
        world.Step(0.25f);
        EXPECT_EQ(rig.log->names, want);
    }
}

TEST(Animator, AClipThatDoesNotLoopRaisesEachEventOnceAndHoldsItsLastPose) {
    World world;
    Rig rig = MakeRig(world);
    Transform* bone = rig.go->transform().GetChild(0);
    // The events sit at the very start, inside and at the very end of the clip, so both ends must
    // count as crossed.
    rig.animator->AddState("Look", Clip(0.5f, false, {{0.0f, "Begin"}, {0.3f, "Mid"}, {0.5f, "Go"}},
                                        [](GameObject& root, float t, Pose& pose) {
                                            pose.SetLocalPosition(*root.transform().GetChild(0),
                                                                  Vec3(t, 0, 0));
                                        }));
    rig.animator->Play("Look");
    // Two seconds are four times the clip's length, enough for a wrongly repeated pass to show.
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60.0f);

    EXPECT_EQ(rig.log->names, (std::vector<std::string>{"Begin", "Mid", "Go"}));
    EXPECT_TRUE(rig.animator->IsInState("Look"));
    EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 1.0f);
    // The pose function writes its time into x, so 1 here shows that the clip is held at its end.
    EXPECT_FLOAT_EQ(bone->localPosition().x, 1.0f);
}

TEST(Animator, PlayRestartsTheStateAlsoWhenItIsAlreadyPlaying) {
    World world;
    Rig rig = MakeRig(world);
    rig.animator->AddState("Idle", Clip(1.0f, true));
    rig.animator->AddState("Look", Clip(0.5f, false, {{0.0f, "Begin"}, {0.4f, "End"}}));
    rig.animator->Play("Look");
    // These steps play 0.75 s of a 0.5 s clip, so Look has ended but is still the current state
    // when it is played again.
    for (int i = 0; i < 3; ++i)
        world.Step(0.25f);
    ASSERT_EQ(rig.log->names, (std::vector<std::string>{"Begin", "End"}));

    rig.animator->Play("Look");
    EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 0.0f);
    world.Step(0.1f);
    // 0.1 s of a 0.5 s clip is 0.2; the next step brings it to 0.5 s and past End at 0.4.
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.2f, 1e-5f);
    world.Step(0.4f);
    EXPECT_EQ(rig.log->names, (std::vector<std::string>{"Begin", "End", "Begin", "End"}));
}

// Starts "Attack" in its first Update and notes what it hears before its LateUpdate.
class Starter : public Component {
public:
    std::vector<std::string> heardBeforeLateUpdate;
    void Update() override {
        if (Time::frameCount == 1) GetComponent<Animator>()->Play("Attack");
    }
    // The copy is taken at this point of the frame, so events raised any later would be missing
    // from it.
    void LateUpdate() override {
        if (Time::frameCount == 1) heardBeforeLateUpdate = GetComponent<EventLog>()->names;
    }
};

TEST(Animator, AStateStartedInUpdateRaisesItsFirstEventsBeforeLateUpdateOfThatFrame) {
    World world;
    Rig rig = MakeRig(world);
    auto* starter = rig.go->AddComponent<Starter>();
    rig.animator->AddState("Idle", Clip(1.0f, true, {{0.0f, "IdleBegin"}}));
    rig.animator->AddState("Attack", Clip(0.3f, true, {{0.0f, "Swing"}, {0.01f, "PopMines"}}));
    // One frame of about 0.0167 s reaches both events, at 0 and at 0.01. Idle was added first and
    // would play by default, but Play in Update comes before the animator advances, so IdleBegin
    // is never heard.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(starter->heardBeforeLateUpdate, (std::vector<std::string>{"Swing", "PopMines"}));
}

TEST(Animator, TheFirstStateAddedPlaysWhenNothingWasStarted) {
    World world;
    Rig rig = MakeRig(world);
    rig.animator->AddState("Idle", Clip(1.0f, true, {{0.0f, "IdleBegin"}}));
    rig.animator->AddState("Walk", Clip(1.0f, true));
    world.Step(0.1f);
    EXPECT_TRUE(rig.animator->IsInState("Idle"));
    EXPECT_EQ(rig.log->names, (std::vector<std::string>{"IdleBegin"}));
}

// Play and CrossFade have to behave alike here, although with the fade the old state goes on being
// blended for 0.2 s.
TEST(Animator, ASwitchFromAnEventHandlerRaisesNoMoreEventsOfTheOldState) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "CrossFade" : "Play");
        World world;
        Rig rig = MakeRig(world);
        auto* switcher = rig.go->AddComponent<Switcher>();
        switcher->trigger = "Go";
        switcher->next = "Walk";
        switcher->fade = fade;
        rig.animator->AddState("Look",
                               Clip(1.0f, true, {{0.1f, "Go"}, {0.2f, "Late"}, {0.3f, "Fading"}}));
        rig.animator->AddState("Walk", Clip(0.5f, true, {{0.0f, "WalkBegin"}, {0.3f, "Step"}}));
        rig.animator->Play("Look");

        world.Step(0.25f);  // crosses Go and Late
        EXPECT_EQ(rig.log->names, (std::vector<std::string>{"Go"}));
        EXPECT_TRUE(rig.animator->IsInState("Walk"));
        // The switch came at 0.1 s of a 0.25 s step, yet the rest is not played into Walk: it
        // stands at 0, and its WalkBegin is raised by the next step.
        EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 0.0f);

        world.Step(0.25f);  // a fading-out Look would cross 0.3 here
        world.Step(0.2f);   // Walk from 0.25 to 0.45
        EXPECT_EQ(rig.log->names, (std::vector<std::string>{"Go", "WalkBegin", "Step"}));
    }
}

TEST(Animator, CrossFadeSwitchesAtOnceAndBlendsTheTwoPosesOverTheFade) {
    World world;
    Rig rig = MakeRig(world);
    Transform* bone = rig.go->transform().GetChild(0);
    // The two clips hold fixed poses, x 0 and yaw 0 against x 10 and yaw 90, so the bone shows the
    // blend weight directly.
    rig.animator->AddState("Idle", Clip(1.0f, true, {{0.5f, "IdleEvent"}}, HoldBone(0.0f, 0.0f)));
    rig.animator->AddState("Attack", Clip(1.0f, true, {}, HoldBone(10.0f, 90.0f)));
    rig.animator->Play("Idle");
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(bone->localPosition().x, 0.0f);

    rig.animator->CrossFade("Attack", 0.4f);
    // The new state counts as current as soon as the call returns, before any step.
    EXPECT_TRUE(rig.animator->IsInState("Attack"));
    EXPECT_TRUE(rig.animator->isInTransition());
    world.Step(0.1f);
    // The weight grows evenly with time: 0.1 s of a 0.4 s fade is a quarter, so x is 2.5; after
    // 0.2 s it is a half, with x 5 and yaw 45.
    EXPECT_NEAR(bone->localPosition().x, 2.5f, 1e-4f);
    world.Step(0.1f);
    EXPECT_NEAR(bone->localPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Angle(bone->localRotation(), Euler(0, 45, 0)), 0.0f, 0.05f);
    world.Step(0.2f);
    EXPECT_FALSE(rig.animator->isInTransition());
    EXPECT_FLOAT_EQ(bone->localPosition().x, 10.0f);
    EXPECT_NEAR(Angle(bone->localRotation(), Euler(0, 90, 0)), 0.0f, 0.05f);
    // Idle passed 0.5 while fading out; its events are not raised after the switch.
    EXPECT_EQ(rig.log->Count("IdleEvent"), 0);
}

TEST(Animator, AChannelThatOnlyOneStatePosesGoesBackToRestUnderTheOthers) {
    World world;
    Rig rig = MakeRig(world);
    // After the rig's bone at index 0 the arm is child 1, the index Attack's pose function uses,
    // and the prop is child 2.
    Transform* arm = &world.CreateGameObject("arm", &rig.go->transform())->transform();
    Transform* prop = &world.CreateGameObject("prop", &rig.go->transform())->transform();
    // Set before anything poses the arm, this is the rest it has to return to. Attack keeps y at 1
    // as well, so only z moves.
    arm->SetLocalPosition(Vec3(0, 1, 0));
    rig.animator->AddState("Idle", Clip(1.0f, true, {}, HoldBone(0.0f, 0.0f)));
    rig.animator->AddState("Attack", Clip(1.0f, true, {}, [](GameObject& root, float, Pose& pose) {
                               pose.SetLocalPosition(*root.transform().GetChild(1), Vec3(0, 1, 4));
                           }));
    rig.animator->Play("Attack");
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(arm->localPosition().z, 4.0f);

    rig.animator->CrossFade("Idle", 0.4f);
    world.Step(0.2f);
    // Idle has no value for the arm, so the fade runs towards its rest: halfway from 4 to 0 is 2.
    EXPECT_NEAR(arm->localPosition().z, 2.0f, 1e-4f);
    world.Step(0.2f);
    EXPECT_FLOAT_EQ(arm->localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(arm->localPosition().y, 1.0f);

    // The same return is checked for Play, which has no fade: one step under Idle must put the arm
    // back at once.
    rig.animator->Play("Attack");
    world.Step(0.1f);
    rig.animator->Play("Idle");
    prop->SetLocalPosition(Vec3(7, 0, 0));  // posed by no state: the animator leaves it alone
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(arm->localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(prop->localPosition().x, 7.0f);
}

// This is where CrossFade differs from Play, which restarts a state that is already playing; game
// code can ask for the same state again without a jump.
TEST(Animator, CrossFadeToTheStateAlreadyPlayingKeepsItGoing) {
    World world;
    Rig rig = MakeRig(world);
    rig.animator->AddState("Idle", Clip(1.0f, true));
    rig.animator->Play("Idle");
    world.Step(0.5f);
    rig.animator->CrossFade("Idle", 0.3f);
    EXPECT_FALSE(rig.animator->isInTransition());
    EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 0.5f);
}

TEST(Animator, EventsReachEveryEnabledComponentOfTheSameObjectOnly) {
    World world;
    Rig rig = MakeRig(world);
    auto* second = rig.go->AddComponent<EventLog>();
    auto* disabled = rig.go->AddComponent<EventLog>();
    disabled->SetEnabled(false);
    GameObject* child = world.CreateGameObject("child", &rig.go->transform());
    auto* onChild = child->AddComponent<EventLog>();
    GameObject* parent = world.CreateGameObject("parent");
    // The rig gets a parent as well as a child, so events leaking up or down the hierarchy would
    // both be caught.
    rig.go->transform().SetParent(&parent->transform());
    auto* onParent = parent->AddComponent<EventLog>();

    rig.animator->AddState("Attack", Clip(0.5f, true, {{0.1f, "PopMines"}}));
    rig.animator->Play("Attack");
    world.Step(0.2f);

    const std::vector<std::string> once = {"PopMines"};
    EXPECT_EQ(rig.log->names, once);
    EXPECT_EQ(second->names, once);
    EXPECT_TRUE(disabled->names.empty());
    EXPECT_TRUE(onChild->names.empty());
    EXPECT_TRUE(onParent->names.empty());
}

TEST(Animator, AnInactiveObjectDoesNotPlayAndResumesWhereItStopped) {
    World world;
    Rig rig = MakeRig(world);
    rig.animator->AddState("Walk", Clip(1.0f, true, {{0.5f, "Step"}}));
    rig.animator->Play("Walk");
    world.Step(0.25f);
    rig.go->SetActive(false);
    // Had it counted, this second would cross Step at 0.5. The time goes from 0.25 straight on to
    // 0.75 in the next step.
    world.Step(1.0f);
    EXPECT_TRUE(rig.log->names.empty());
    rig.go->SetActive(true);
    world.Step(0.5f);
    EXPECT_EQ(rig.log->names, (std::vector<std::string>{"Step"}));
    EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 0.75f);
}

TEST(Animator, UnknownStatesAndEmptyClipsAreRefusedWithAnErrorLine) {
    World world;
    Rig rig = MakeRig(world);
    // The errors are expected, so they stay out of the test's output; clearing the kept lines lets
    // the count below start from nothing.
    Log::SetStderr(false);
    Log::ClearLines();
    rig.animator->AddState("Idle", Clip(1.0f, true));
    rig.animator->AddState("Broken", Clip(0.0f, true, {{0.0f, "X"}}));
    rig.animator->Play("Idle");
    rig.animator->Play("Missing");
    rig.animator->CrossFade("Broken", 0.1f);
    Log::SetStderr(true);

    EXPECT_FALSE(rig.animator->HasState("Broken"));
    EXPECT_TRUE(rig.animator->IsInState("Idle"));
    // One line each comes from adding Broken, from playing Missing and from fading to Broken,
    // which was never added. The refused switches leave Idle playing.
    ASSERT_EQ(Log::Lines().size(), 3u);
    for (const LogLine& line : Log::Lines())
        EXPECT_EQ(line.level, LogLevel::Error);
    world.Step(0.5f);  // a zero-length loop must not be played (it would never end)
    EXPECT_TRUE(rig.log->names.empty());
}

// Fills a pose with one rotation per step, bone i turned i degrees plus `extra`.
void Fill(Pose& pose, const std::vector<Transform*>& order, float extra) {
    // Each fill starts from an empty pose, so bones of the fill before must not show up in this
    // one.
    pose.Clear();
    for (Transform* bone : order)
        pose.SetLocalRotation(*bone, Euler(0, static_cast<float>(bone->childCount()) + extra, 0));
}

TEST(Pose, RefilledInAnyOrderItHoldsOneEntryPerBoneWithTheLastValue) {
    World world;
    std::vector<Transform*> bones;
    for (int i = 0; i < 4; ++i) {
        // Bone i gets i children, and Fill turns a bone by its child count, so each of the four
        // has its own angle.
        bones.push_back(&world.CreateGameObject("bone")->transform());
        for (int c = 0; c < i; ++c)  // the child count tells the bones apart in Fill
            world.CreateGameObject("tag", bones.back());
    }
    Transform* a = bones[0];
    Transform* b = bones[1];
    Transform* c = bones[2];
    Transform* d = bones[3];
    // Each fill follows the one before on the same pose.
    const std::vector<std::vector<Transform*>> fills = {
        {a, b, c, d}, {a, b, c, d}, {a, c, c, b}, {a, b, c, d}, {d, c},       {d, c, c, a, b},
        {a, a, b, b}, {},           {a, b},       {b, a, d},    {a, b, c, d},
    };
    Pose pose;
    for (std::size_t f = 0; f < fills.size(); ++f) {
        SCOPED_TRACE("fill " + std::to_string(f));
        // The fill's number is added to every angle, so a value left from the fill before is a
        // degree or more off.
        Fill(pose, fills[f], static_cast<float>(f));
        // The channels are expected in the order the bones first appear: {d, c, c, a, b} must give
        // d, c, a, b.
        std::vector<Transform*> distinct;
        for (Transform* bone : fills[f])
            if (std::find(distinct.begin(), distinct.end(), bone) == distinct.end())
                distinct.push_back(bone);
        ASSERT_EQ(pose.channels().size(), distinct.size());
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            EXPECT_EQ(pose.channels()[i].bone, distinct[i]);
            EXPECT_TRUE(pose.channels()[i].hasRotation);
            EXPECT_FALSE(pose.channels()[i].hasPosition);
            // For example, bone c has two children, so in fill 2 it is turned 4 degrees.
            const float yaw = static_cast<float>(distinct[i]->childCount() + f);
            EXPECT_NEAR(Angle(pose.channels()[i].rotation, Euler(0, yaw, 0)), 0.0f, 1e-3f);
        }
        for (Transform* bone : bones) {
            const bool set = std::find(distinct.begin(), distinct.end(), bone) != distinct.end();
            // A bone set only in an earlier fill must not be found: fill 2 leaves out d, which
            // fill 1 had.
            EXPECT_EQ(pose.Find(*bone) != nullptr, set);
        }
    }
}

TEST(Animator, ABoneMovedByOthersBetweenFramesIsPosedAgainAndAnUnchangedPoseMarksNothing) {
    World world;
    Rig rig = MakeRig(world);
    Transform* bone = rig.go->transform().GetChild(0);
    rig.animator->AddState("Hold", Clip(1.0f, true, {}, HoldBone(2.0f, 30.0f)));
    world.Step(0.1f);
    // These are copies, so they keep the posed values while the bone is changed below.
    const Vec3 position = bone->localPosition();
    const Quat rotation = bone->localRotation();
    EXPECT_FLOAT_EQ(position.x, 2.0f);

    // The same pose again: the bone is not marked as moved.
    (void)bone->localToWorldMatrix();
    const std::uint64_t changes = bone->poseChanges();
    world.Step(0.1f);
    EXPECT_EQ(bone->poseChanges(), changes);

    // Game code moves, turns or scales the bone: the next frame poses it again.
    const struct {
        const char* what;
        void (*change)(Transform&);
    } changes_[] = {
        {"moved", [](Transform& t) { t.SetLocalPosition(Vec3(5, 0, 0)); }},
        {"turned", [](Transform& t) { t.SetLocalRotation(Euler(0, -60, 0)); }},
        {"scaled", [](Transform& t) { t.SetLocalScale(Vec3(3)); }},
    };
    for (const auto& c : changes_) {
        SCOPED_TRACE(c.what);
        // The changes build on one another. Scale comes last because nothing restores it: it stays
        // 3 while position and rotation must still hold their posed values.
        c.change(*bone);
        world.Step(0.1f);
        EXPECT_EQ(bone->localPosition(), position);
        EXPECT_EQ(bone->localRotation(), rotation);
    }
    // Scale is posed by no state, so the animator leaves it as the game set it.
    EXPECT_EQ(bone->localScale(), Vec3(3));
}

}  // namespace
