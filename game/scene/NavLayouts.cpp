/*
 * Builds the game scene anew for each listed stage and hands its navigation mesh to a callback,
 * first as built and then after the end bridge is linked. Walk wipes the preference store before
 * each stage and again at the end, so saved progress doesn't survive it.
 */
#include "game/scene/NavLayouts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/Define.h"
#include "game/flow/BackGroundManager.h"
#include "game/scene/GameScene.h"

namespace NavLayouts {
namespace {

// The end bridge slides in for two seconds before the area is rebuilt.
constexpr int kLinkFrames = 150;

}  // namespace

std::vector<int> AllStages() {
    std::vector<int> stages(static_cast<std::size_t>(Define::TotalStageNum));
    std::iota(stages.begin(), stages.end(), 0);
    return stages;
}

std::vector<int> StagesOfEachFloorSize() {
    std::vector<int> stages;
    std::vector<std::array<int, 2>> seen;
    for (int s = 0; s < static_cast<int>(Define::StageFloorSizes.size()); ++s) {
        const auto& size = Define::StageFloorSizes[static_cast<std::size_t>(s)];
        // The first stage of each size stands for the rest: sizes A, B, A, C give stages 0, 1, 3.
        if (std::find(seen.begin(), seen.end(), size) != seen.end()) continue;
        seen.push_back(size);
        stages.push_back(s);
    }
    return stages;
}

void Walk(const std::vector<int>& stages,
          const std::function<void(int stage, bool linked, const engine::NavMesh& mesh)>& each) {
    for (int stage : stages) {
        engine::PlayerPrefs::DeleteAll();
        // Set before Build, because the scene reads its saved progress as it wakes.
        engine::PlayerPrefs::SetInt("StageNumber", stage);
        engine::PlayerPrefs::SetInt("Guide", 1);
        auto world = std::make_unique<engine::World>();
        GameScene::Build(*world);
        world->Step(engine::Time::kFixedStep);
        // The mesh belongs to this pass's world, so `each` must not keep the reference.
        const engine::NavMesh& mesh = world->Get<engine::NavMesh>();
        each(stage, false, mesh);
        if (!BackGroundManager::instance) continue;
        BackGroundManager::instance->LinkEndBridge();
        // The two-second slide fits in 150 steps only if a step is longer than 2/150, about 0.0133
        // seconds.
        for (int i = 0; i < kLinkFrames; ++i)
            world->Step(engine::Time::kFixedStep);
        each(stage, true, mesh);
    }
    engine::PlayerPrefs::DeleteAll();
}

}  // namespace NavLayouts
