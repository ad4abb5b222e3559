/*
 * Runs the rig clips through the engine's animation types. The first test plays one in an Animator
 * over world steps, and checks both the arm's movement and the event that reaches a component
 * beside the Animator. The second samples a clip directly into a Pose, cleared between samples,
 * while the figure's tree changes, to show that bones are found in the tree as it stands and not
 * remembered from an earlier call.
 */
#include "game/art/RigClips.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/art/MinerBuilder.h"
#include "game/art/Rig.h"

using namespace engine;

namespace {

// Sits on the same object as the Animator to receive its events. Names are copied into strings
// because a string_view does not own its text.
struct EventLog : Component {
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

TEST(RigClips, TheMinerSwingsThroughItsAnimatorAndStrikesOncePerSwing) {
    World world;
    GameObject* miner = art::BuildMiner(world);
    auto* animator = miner->AddComponent<Animator>();
    auto* log = miner->AddComponent<EventLog>();
    art::AddRigStates(*animator, art::MinerClips());
    Transform* arm = miner->transform().Find(art::rig::kRightUpperArm);
    ASSERT_NE(arm, nullptr);
    // Taken before Play, since every later angle is measured against it.
    const Quat rest = arm->localRotation();

    const art::ClipArt* attack = nullptr;
    for (const auto& c : art::MinerClips())
        if (std::string(c.state) == "Attack") attack = &c;
    ASSERT_NE(attack, nullptr);
    animator->Play("Attack");
    float largest = 0.0f;
    // Rounded up so that the steps cover the whole clip: a length of 2.5 steps is played for 3.
    const int frames = static_cast<int>(std::ceil(attack->length / Time::kFixedStep));
    for (int f = 0; f < frames; ++f) {
        world.Step(Time::kFixedStep);
        largest =
            std::max(largest, glm::degrees(glm::angle(arm->localRotation() * glm::inverse(rest))));
    }
    EXPECT_GT(largest, 30.0f);
    // Comparing the whole list fails on a missing event as well as on a second one.
    EXPECT_EQ(log->events, std::vector<std::string>{"PopMines"});
}

// A bone that was not found counts as not posed, and so does a channel without a rotation.
bool Poses(const Pose& pose, const Transform* bone) {
    return bone && pose.Find(*bone) && pose.Find(*bone)->hasRotation;
}

TEST(RigClips, AClipPosesTheBonesOfTheFigureItIsGivenAsItsTreeIsNow) {
    World world;
    GameObject* miner = art::BuildMiner(world);
    GameObject* other = art::BuildMiner(world);
    const AnimationClip clip = art::MakeClip(art::MinerClips().front());
    Transform* head = miner->transform().Find(art::rig::kHead);
    Transform* neck = miner->transform().Find(art::rig::kNeck);
    ASSERT_TRUE(head && neck);
    Pose pose;
    clip.pose(*miner, 0.25f, pose);
    EXPECT_TRUE(Poses(pose, head));
    // The count with a complete figure, kept for the comparison after the head is removed.
    const std::size_t posed = pose.channels().size();

    // The same clip on another figure moves that figure's bones only.
    pose.Clear();
    clip.pose(*other, 0.25f, pose);
    EXPECT_TRUE(Poses(pose, other->transform().Find(art::rig::kHead)));
    EXPECT_FALSE(Poses(pose, head));

    // A new head in the old one's place is posed, the old one (still alive elsewhere) not.
    head->SetParent(nullptr);
    GameObject* fresh = world.CreateGameObject("Head", neck);
    pose.Clear();
    clip.pose(*miner, 0.25f, pose);
    EXPECT_TRUE(Poses(pose, &fresh->transform()));
    EXPECT_FALSE(Poses(pose, head));

    // Without a head the rest is still posed.
    world.Destroy(fresh);
    world.Step(Time::kFixedStep);
    pose.Clear();
    clip.pose(*miner, 0.25f, pose);
    // Exactly one channel is gone, so a missing bone is skipped without cutting off the bones
    // posed after it.
    EXPECT_EQ(pose.channels().size(), posed - 1);
    EXPECT_TRUE(Poses(pose, miner->transform().Find(art::rig::kChest)));
}

}  // namespace
