// The game scene of a late stage under a heavy load: loose ore pieces lying over the stage
// floor, the sell-area pile full of money bundles and AI miners at work. The scene that draw
// calls, frame time and allocations are judged on, for tests and benchmarks alike.
//
// The store must be open (engine::PlayerPrefs): the stage and a finished tutorial are
// written to it before the scene wakes. The world must be empty; destroying it removes the
// scene. The pieces and AI miners are placed on a fixed pattern, the rest comes from the
// seeded random draws of the scene itself.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/characters/AIPlayer.h"
#include "game/economy/MoneyController.h"
#include "game/player/ItemController.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/GameScene.h"

namespace testsupport {

struct HeavyLoad {
    int stageNumber = 18;  // stored number; the HUD shows stage 19
    int pieces = 200;      // loose ore pieces, levels 0 to 5 in turn
    int bundles = 90;      // money bundles on the sell-area pile (90 fill it)
    int aiMiners = 3;
    int settleFrames = 60;  // frames stepped after the load is placed: the throws have landed
};

struct HeavyScene {
    engine::GameObject* miner = nullptr;
    int aiMiners = 0;  // AI miners placed
};

// Builds the scene into `world`, steps its first frame, places the load and steps
// `settleFrames` more.
inline HeavyScene BuildHeavyScene(engine::World& world, const HeavyLoad& load = {}) {
    using engine::Vec3;
    engine::PlayerPrefs::SetInt("StageNumber", load.stageNumber);
    engine::PlayerPrefs::SetInt("Guide", 1);
    HeavyScene scene;
    scene.miner = GameScene::Build(world);
    world.Step(engine::Time::kFixedStep);

    // On the stage floor ahead of the start line, out of the miner's reach: rows of 20
    // half a unit apart.
    if (ItemController* items = ItemController::instance) {
        for (int i = 0; i < load.pieces; ++i) {
            const int column = i % 20, row = i / 20;
            const Vec3 at(-4.75f + 0.5f * static_cast<float>(column), 0.0f,
                          4.0f + 0.5f * static_cast<float>(row));
            items->SpawnPiece(at, at, i % 6);
        }
    }
    if (MoneyController* money = MoneyController::instance) {
        for (int i = 0; i < load.bundles; ++i)
            money->SpawnMoney(i % 6);
    }
    if (ResourceManager* res = ResourceManager::instance; res && !res->AIPlayerPrefab.empty()) {
        for (int i = 0; i < load.aiMiners; ++i) {
            engine::GameObject* go = world.Instantiate(
                res->AIPlayerPrefab, Vec3(-3.0f + 3.0f * static_cast<float>(i), 0.0f, 1.0f));
            if (auto* ai = go ? go->GetComponent<AIPlayer>() : nullptr) {
                ai->OnActiveAI();
                ++scene.aiMiners;
            }
        }
    }
    for (int i = 0; i < load.settleFrames; ++i)
        world.Step(engine::Time::kFixedStep);
    return scene;
}

}  // namespace testsupport
