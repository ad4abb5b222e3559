#include "game/art/RigClips.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/art/MinerBuilder.h"
#include "game/art/Rig.h"

using namespace engine;

namespace {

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
    const Quat rest = arm->localRotation();

    const art::ClipArt* attack = nullptr;
    for (const auto& c : art::MinerClips())
        if (std::string(c.state) == "Attack") attack = &c;
    ASSERT_NE(attack, nullptr);
    animator->Play("Attack");
    float largest = 0.0f;
    const int frames = static_cast<int>(std::ceil(attack->length / Time::kFixedStep));
    for (int f = 0; f < frames; ++f) {
        world.Step(Time::kFixedStep);
        largest =
            std::max(largest, glm::degrees(glm::angle(arm->localRotation() * glm::inverse(rest))));
    }
    EXPECT_GT(largest, 30.0f);
    EXPECT_EQ(log->events, std::vector<std::string>{"PopMines"});
}

}  // namespace
