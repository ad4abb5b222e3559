// A headless world around the scenery: the data manager on the stored progress, the
// resource registry with `floorTextures` textures, the game manager with a bridge and a gem
// camera, a navigation builder at a fixed point covering the whole scenery, and the
// scenery itself. Build() leaves it unstarted; Start() runs the first frame.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "game/economy/DataManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/MovingWalk.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/Scenery.h"
#include "game/util/LocalNavMeshBuilder.h"
#include "game/util/NavSource.h"

namespace testsupport {

class SceneryWorld {
public:
    explicit SceneryWorld(int floorTextures = 5) {
        NavSource::m_Meshes.clear();
        NavSource::m_Terrains.clear();
        world = std::make_unique<engine::World>();
        engine::World::BuildScope scope(*world);
        data = world->CreateGameObject("DataManager")->AddComponent<DataManager>();
        auto* res = world->CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        res->FloorTextures.clear();
        for (int i = 0; i < floorTextures; ++i) {
            auto tex = std::make_shared<engine::Texture>();
            tex->name = "floor" + std::to_string(i);
            res->FloorTextures.push_back(tex);
        }
        textures = res->FloorTextures;
        game = world->CreateGameObject("GameManager")->AddComponent<GameManager>();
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
    ~SceneryWorld() {
        world.reset();
        NavSource::m_Meshes.clear();
    }

    void Step() { world->Step(engine::Time::kFixedStep); }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60.0f)); i < n; ++i)
            Step();
    }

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

}  // namespace testsupport
