// A small mining world for the tests of veins, ore pieces, free items and money: the data,
// game, resource and particle managers, the ore flow, the money piles and texts, and a
// stand-in avatar with a trigger sphere that picks up what it touches the way the avatar
// does (an ore piece while the bag has room, every money bundle); the real avatar can ride
// on it (AddAvatar). Templates of a piece, a
// bundle and a money label are registered under test names. Nothing is started until the
// first Step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/economy/DataManager.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyController.h"
#include "game/economy/MoneyTextManager.h"
#include "game/flow/GameManager.h"
#include "game/player/FreeItem.h"
#include "game/player/ItemController.h"
#include "game/player/Mine.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "support/TempStore.h"
#include "tests/game/player/AvatarFixture.h"

namespace mining {

inline const engine::Vec4 kTextColor{1.0f, 0.85f, 0.2f, 1.0f};

inline void RegisterTestTemplates(engine::World& world) {
    avatartest::RegisterPieceTemplate(world);
    world.RegisterTemplate("test.Money", [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("Money");
        go->tag = Money::kTag;
        go->AddComponent<engine::BoxCollider>()->size = engine::Vec3(0.6f, 0.12f, 0.35f);
        go->AddComponent<Money>();
        return go;
    });
    world.RegisterTemplate("test.MoneyText", [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("MoneyText");
        go->AddComponent<engine::Text>()->color = kTextColor;
        return go;
    });
}

// The avatar's pick-up rules, without the rest of the avatar: a piece goes to the ore flow
// while the load is below `capacity`, adding level + 1; a bundle is collected. It stands
// where the avatar would: its transform is the one flying pieces and items aim at.
class Picker : public engine::Component {
public:
    void Awake() override { Player::PlayerTransform = &transform(); }
    void OnDestroy() override {
        if (Player::PlayerTransform == &transform()) Player::PlayerTransform = nullptr;
    }
    int capacity = 1000;
    int load = 0;
    int bundles = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        engine::GameObject& go = other.gameObject();
        if (auto* piece = go.GetComponent<MinePiece>()) {
            if (load >= capacity) return;
            ItemController::instance->TouchItem(piece);
            load += piece->Level() + 1;
        } else if (auto* money = go.GetComponent<Money>()) {
            ++bundles;
            money->GetMoney();
        }
    }
};

class MiningTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
        engine::Random::InitState(7);
        world = std::make_unique<engine::World>();
        auto& w = *world;
        RegisterTestTemplates(w);

        dm = w.CreateGameObject("DataManager")->AddComponent<DataManager>();
        gm = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
        {
            engine::World::BuildScope scope(w);
            res = w.CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
            std::vector<ResourceManager::MaterialPtr>* sets[] = {&res->MineMats1, &res->MineMats2,
                                                                 &res->MineMats3, &res->MineMats4,
                                                                 &res->MineMats5};
            for (int c = 0; c < 5; ++c) {
                for (int l = 0; l < 7; ++l) {
                    auto mat = std::make_shared<engine::Material>();
                    mat->name = "ore " + std::to_string(c) + "." + std::to_string(l);
                    (*sets[c])[static_cast<std::size_t>(l)] = mat;
                }
            }
            w.CreateGameObject("ParticleManager")->AddComponent<ParticleManager>();
            items = w.CreateGameObject("ItemController")->AddComponent<ItemController>();
            items->MinePiecePrefab = "test.MinePiece";
            money = w.CreateGameObject("MoneyController")->AddComponent<MoneyController>();
            money->MoneyPrefab = "test.Money";
            texts = w.CreateGameObject("MoneyTextManager")->AddComponent<MoneyTextManager>();
            texts->MoneyTextPrefab = "test.MoneyText";
            texts->MoneyTextRotation = engine::Euler(30.0f, 0.0f, 0.0f);
        }
        player = w.CreateGameObject("Player");
        auto* reach = player->AddComponent<engine::SphereCollider>();
        reach->radius = 0.5f;
        reach->isTrigger = true;
        picker = player->AddComponent<Picker>();

        stage = w.CreateGameObject("Stage");
        veins = w.CreateGameObject("Veins", &stage->transform());
    }
    void TearDown() override {
        world.reset();
        engine::Log::SetStderr(true);
    }

    // A vein of six blocks under the stage's vein container, with its one collider; it
    // initialises when the build ends (or when first switched on).
    MineSet* MakeVein(engine::Vec3 pos, int tier = 0, bool ending = false, bool bone = false) {
        engine::World::BuildScope scope(*world);
        MineSet* set = avatartest::BuildVein(*world, &veins->transform(), "MineSet", pos, tier);
        set->IsEndingSet = ending;
        set->IsBoneCover = bone;
        return set;
    }
    // The avatar and its controller, riding on the stand-in with the avatar's own body off
    // (the stand-in does the picking up): what takes a pickaxe's effect, what a piece that
    // reaches the bag goes into, and the load a piece taken back is subtracted from.
    Player* AddAvatar() {
        world->CreateGameObject("PlayerController")->AddComponent<PlayerController>();
        engine::World::BuildScope scope(*world);
        engine::GameObject* rig = avatartest::BuildRig(*world);
        rig->transform().SetParent(&player->transform(), false);
        rig->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
        return rig->AddComponent<Player>();
    }
    // The reward pick-ups' manager: it counts the veins the avatar mines out toward its next
    // pick-up (`spawnCheckCount`).
    RewardManager* AddRewardManager() {
        return world->CreateGameObject("RewardManager")->AddComponent<RewardManager>();
    }
    static engine::Transform& Top(MineSet* set) { return set->mines().back()->transform(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(engine::Time::kFixedStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Active ore pieces under the ore flow, in child order.
    std::vector<MinePiece*> LoosePieces() const {
        std::vector<MinePiece*> out;
        for (engine::Transform* c : items->transform().children()) {
            if (c->gameObject().activeSelf())
                out.push_back(c->gameObject().GetComponent<MinePiece>());
        }
        return out;
    }

    TempStore store;
    std::unique_ptr<engine::World> world;
    DataManager* dm = nullptr;
    GameManager* gm = nullptr;
    ResourceManager* res = nullptr;
    ItemController* items = nullptr;
    MoneyController* money = nullptr;
    MoneyTextManager* texts = nullptr;
    engine::GameObject* player = nullptr;
    Picker* picker = nullptr;
    engine::GameObject* stage = nullptr;
    engine::GameObject* veins = nullptr;
};

}  // namespace mining
