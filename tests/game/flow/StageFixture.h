// A small stage world: the data, game, resource and stage managers over a temporary store,
// headless with a seeded random and a recording SDK, and stage templates made from layouts
// of any size (regular veins two units apart, the ending vein behind them, bones under the
// veins given). The stage number is read from the store when Build runs; nothing is spawned
// until the test asks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/DataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MineActiveManager.h"
#include "game/flow/StageManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/StageTemplates.h"
#include "sdk/RecordingSdk.h"
#include "support/FixedSteps.h"
#include "support/HeadlessGame.h"
#include "support/ManagersWorld.h"
#include "support/TempStore.h"

namespace stage {

inline constexpr const char* kAITemplate = "test.AIPlayer";

// `veins` regular veins, the ending vein, and one bone per entry of `boneCovers`.
inline StageLayout Layout(int veins, std::vector<std::vector<int>> boneCovers = {}) {
    StageLayout s;
    s.floorX = 16.0f;
    s.floorZ = 16.0f;
    for (int i = 0; i < veins; ++i) {
        VeinLayout v;
        const int row = i / 8;
        v.position =
            engine::Vec3(2.0f * static_cast<float>(i % 8), 0.0f, 2.0f * static_cast<float>(row));
        s.veins.push_back(v);
    }
    s.ending.position = engine::Vec3(0.0f, 0.0f, 30.0f);
    for (std::size_t b = 0; b < boneCovers.size(); ++b) {
        BoneLayout bone;
        bone.index = static_cast<int>(b);
        bone.covers = boneCovers[b];
        s.bones.push_back(bone);
    }
    return s;
}

class StageTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterTemplate(kAITemplate,
                         [](engine::World& w) { return w.CreateGameObject("AIPlayer"); });
    }

    // Templates of every world Build makes from now on, registered in this order (a later
    // one of the same name replaces an earlier one).
    void RegisterTemplate(std::string name, engine::TemplateFn build) {
        templates.emplace_back(std::move(name), std::move(build));
    }
    void RegisterLayout(const std::string& name, StageLayout layout) {
        RegisterTemplate(name, [layout = std::move(layout), name](engine::World& w) {
            return StageTemplates::BuildStage(w, layout, name);
        });
    }
    // The game's own stage templates, from their layout files.
    void UseGameStages() { gameStages = true; }

    // A fresh scene on stage `stageNum` (stored first) whose stage list is `stages`.
    void Build(int stageNum, std::vector<std::string> stages, bool withAI = true) {
        world.reset();
        engine::PlayerPrefs::SetInt("StageNumber", stageNum);
        const testsupport::Managers m = testsupport::NewManagersWorld(world);
        dm = m.data;
        gm = m.game;
        if (gameStages) {
            EXPECT_TRUE(StageTemplates::RegisterStageTemplates(*world));
        }
        for (const auto& [name, build] : templates)
            world->RegisterTemplate(name, build);
        res = world->CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        if (withAI) res->AIPlayerPrefab = kAITemplate;
        sm = world->CreateGameObject("StageManager")->AddComponent<StageManager>();
        sm->_stages = std::move(stages);
        Frames(1);
    }
    // Spawns and runs until the stage start has run.
    MineActiveManager* Spawn() {
        sm->SpawnStage();
        MineActiveManager* stage = sm->currentStage();
        for (int i = 0; i < 5 && stage && !stage->started(); ++i)
            Frames(1);
        EXPECT_TRUE(stage && stage->started());
        return stage;
    }
    void Frames(int n) { testsupport::StepFrames(*world, n); }
    static engine::GameObject& Child(MineActiveManager* stage, int i) {
        return stage->transform().GetChild(i)->gameObject();
    }
    static engine::Transform& Top(MineActiveManager* stage, int i) {
        return *Child(stage, i).transform().GetChild(MineActiveManager::kTopBlock);
    }
    // The stage numbers reported as entered, in order.
    std::vector<std::string> MapIns() const {
        std::vector<std::string> out;
        for (const auto& e : sdk->events) {
            if (e.id != "self_game") continue;
            for (const auto& [k, v] : e.map.items()) {
                if (k == "map_in") out.push_back(v);
            }
        }
        return out;
    }

    testsupport::HeadlessGame env{11};
    TempStore store;
    std::vector<std::pair<std::string, engine::TemplateFn>> templates;
    bool gameStages = false;
    // Goes before the store and the recording SDK.
    std::unique_ptr<engine::World> world;
    Nuvo::RecordingSdk* sdk = &env.sdk();
    DataManager* dm = nullptr;
    GameManager* gm = nullptr;
    ResourceManager* res = nullptr;
    StageManager* sm = nullptr;
};

}  // namespace stage
