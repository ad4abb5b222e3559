// A headless world around the scenery: the data manager on the stored progress, the game
// manager with a bridge and a gem camera, the resource registry with `floorTextures`
// textures, a navigation builder at a fixed point covering the whole scenery, and the
// scenery itself, made unstarted; Step() runs a frame. SceneryWorldTest is a test of it over a
// temporary store, with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "game/economy/DataManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/MovingWalk.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/Scenery.h"
#include "game/util/LocalNavMeshBuilder.h"
#include "support/FixedSteps.h"
#include "support/LogCapture.h"
#include "support/ManagersWorld.h"
#include "support/TempStore.h"

namespace testsupport {

class SceneryWorld {
public:
    explicit SceneryWorld(int floorTextures = 5) {
        world = std::make_unique<engine::World>();
        engine::World::BuildScope scope(*world);
        const Managers managers = AddManagers(*world);
        data = managers.data;
        game = managers.game;
        auto* res = world->CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        res->FloorTextures.clear();
        for (int i = 0; i < floorTextures; ++i) {
            auto tex = std::make_shared<engine::Texture>();
            tex->name = "floor" + std::to_string(i);
            res->FloorTextures.push_back(tex);
        }
        textures = res->FloorTextures;
        bridgeCam = world->CreateGameObject("BridgeCam");
        bridgeCam->SetActive(false);
        gemCam = world->CreateGameObject("GemCam");
        gemCam->SetActive(false);
        game->_bridgeCam = bridgeCam;
        game->_gemCam = gemCam;
        engine::GameObject* nav = world->CreateGameObject("NavMeshBuilder");
        nav->transform().SetPosition(engine::Vec3(0.0f, 0.0f, 5.0f));
        builder = nav->AddComponent<LocalNavMeshBuilder>();
        builder->m_Size = engine::Vec3(60.0f, 10.0f, 90.0f);
        scenery = Scenery::Build(*world);
        background = scenery.background->GetComponent<BackGroundManager>();
        game->_convMat = scenery.convMat;
        game->_magmaMat = scenery.magmaMat;
        game->_movingWalkMat = scenery.movingWalkMat;
    }

    void Step() { StepFrames(*world); }
    void Seconds(float s) { StepSeconds(*world, s); }

    std::unique_ptr<engine::World> world;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    LocalNavMeshBuilder* builder = nullptr;
    BackGroundManager* background = nullptr;
    engine::GameObject* bridgeCam = nullptr;
    engine::GameObject* gemCam = nullptr;
    Scenery::Objects scenery;
    std::vector<std::shared_ptr<engine::Texture>> textures;
};

// A test of the scenery over a temporary store, with the log captured.
class SceneryWorldTest : public testing::Test {
protected:
    // Before the members of the test itself, which the scene's components may still reach.
    void TearDown() override { scene_.reset(); }
    // A new scenery world (the old one gone first) on the store as it is now; not started.
    SceneryWorld& NewScene(int floorTextures = 5) {
        scene_.reset();
        scene_ = std::make_unique<SceneryWorld>(floorTextures);
        return *scene_;
    }

    LogCapture log_;
    TempStore store_;
    // Goes before the store and the log.
    std::unique_ptr<SceneryWorld> scene_;
};

}  // namespace testsupport
