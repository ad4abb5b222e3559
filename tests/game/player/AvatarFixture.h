// A small game world around the miner for the avatar and controller tests: the data
// manager on a temporary store, the game manager, the sound manager, a resource registry
// with tiny arrow and foot-effect templates, the controller and an avatar rig of plain
// objects with the child paths the avatar expects. Ore veins, pieces, money and zones are
// tagged boxes (a piece carries its MinePiece); the avatar's hooks into their parts of the
// game write what they were asked to `calls`. The ore flow, the money piles and the game's
// HUD with its diamond flyer are the real ones, built when the test asks for them before
// Build (`withOreFlow`, `withHud`).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/collectibles/CollectiblesArt.h"
#include "game/collectibles/DiaManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyController.h"
#include "game/flow/GameManager.h"
#include "game/player/ItemController.h"
#include "game/player/MinePiece.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/scene/SoundRig.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWidgets.h"
#include "game/util/CoroutinesMng.h"
#include "support/TempStore.h"

namespace avatartest {

constexpr float kFrame = engine::Time::kFixedStep;
// The attack clip: one swing every 0.5 s, its hit 0.25 s in.
constexpr float kSwingSeconds = 0.5f;
constexpr float kHitAt = 0.25f;

inline void RegisterTemplates(engine::World& world) {
    auto inactive = [](const char* name) {
        return [name](engine::World& w) {
            engine::GameObject* go = w.CreateGameObject(name);
            go->SetActive(false);
            return go;
        };
    };
    world.RegisterTemplate("TestFootEffect", inactive("FootEffect"));
    world.RegisterTemplate("TestSellArrow", inactive("SellArrow"));
    world.RegisterTemplate("TestUpgradeArrow", inactive("UpgradeArrow"));
    world.RegisterTemplate("TestGuideArrow", inactive("GuideArrow"));
    world.RegisterTemplate("TestMoney", [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("Money");
        go->tag = Money::kTag;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = engine::Vec3(0.3f);
        box->isTrigger = true;
        go->AddComponent<Money>();
        return go;
    });
}

// n nested objects under `parent`, each the first child of the one before; the deepest.
inline engine::Transform* Chain(engine::World& w, engine::Transform* parent, int n,
                                const std::string& name) {
    for (int i = 0; i < n; ++i)
        parent = &w.CreateGameObject(name + std::to_string(i), parent)->transform();
    return parent;
}

inline engine::GameObject* Child(engine::World& w, engine::Transform* parent,
                                 const std::string& name, bool active = true) {
    engine::GameObject* go = w.CreateGameObject(name, parent);
    go->SetActive(active);
    return go;
}

// The avatar's object with its rig, agent, animator and trigger capsule; no Player yet.
inline engine::GameObject* BuildRig(engine::World& w) {
    engine::GameObject* avatar = w.CreateGameObject("Player");
    engine::Transform* root = &avatar->transform();
    Child(w, root, "Model");
    engine::Transform* rig = &Child(w, root, "Rig")->transform();
    Child(w, root, "MaxText", false);
    Child(w, root, "PowerAura", false);
    Child(w, root, "SpeedAura", false);
    for (const char* leg : {"LegL", "LegR"}) {
        engine::Transform* foot = Chain(w, rig, 3, leg);
        Child(w, foot, "Toe");
        Child(w, foot, "Skate", false);
    }
    engine::Transform* spine = Chain(w, &Child(w, rig, "Bag")->transform(), 1, "Spine");
    engine::Transform* chest = &Child(w, spine, "Chest")->transform();
    Child(w, chest, "Neck0");
    engine::Transform* hats = Chain(w, &Child(w, chest, "Head")->transform(), 2, "HatBone");
    engine::Transform* arm = Chain(w, &Child(w, chest, "Shoulder")->transform(), 2, "Arm");
    engine::Transform* hand = &Child(w, arm, "Hand")->transform();
    for (int i = 0; i < 6; ++i) {
        Child(w, hats, "Hat" + std::to_string(i), false)->AddComponent<engine::MeshRenderer>();
        Child(w, hand, "Pickaxe" + std::to_string(i), false)->AddComponent<engine::MeshRenderer>();
    }
    Child(w, hand, "Trail", false);
    Child(w, hand, "PowerEffect", false);
    Child(w, hand, "SpeedEffect", false);

    avatar->AddComponent<engine::NavMeshAgent>();
    auto* anim = avatar->AddComponent<engine::Animator>();
    anim->AddState("Idle", {1.0f, true, {}, {}});
    anim->AddState("Walk", {0.6f, true, {}, {}});
    anim->AddState("Skate", {0.8f, true, {}, {}});
    anim->AddState("Attack", {kSwingSeconds, true, {}, {{kHitAt, "PopMines"}}});
    auto* body = avatar->AddComponent<engine::CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 1.8f;
    body->isTrigger = true;
    return avatar;
}

class AvatarTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
        wasOff_ = engine::Audio::soundOff();
        engine::Audio::SetSoundOff(true);
        engine::Random::InitState(11);
        // Not a first play unless a test says so: no tutorial.
        engine::PlayerPrefs::SetInt("Guide", 1);
    }
    void TearDown() override {
        world_.reset();
        engine::Audio::SetSoundOff(wasOff_);
        engine::Log::SetStderr(true);
    }

    // Builds the world from what the store holds now and runs its first frame.
    void Build() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        RegisterTemplates(*world_);
        calls.clear();
        script = std::make_shared<engine::ScriptedInputSource>();
        world_->Get<engine::InputService>().SetSource(script);
        dm = world_->CreateGameObject("DataManager")->AddComponent<DataManager>();
        gm = world_->CreateGameObject("GameManager")->AddComponent<GameManager>();
        SoundRig::Build(*world_);
        auto* res = world_->CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
        res->FootEffectPrefab = "TestFootEffect";
        res->SellArrowPrefabs = "TestSellArrow";
        res->UpgradeArrowPrefabs = "TestUpgradeArrow";
        res->ArrowPrefabs = "TestGuideArrow";
        pc = world_->CreateGameObject("PlayerController")->AddComponent<PlayerController>();
        if (withOreFlow) {
            items = world_->CreateGameObject("ItemController")->AddComponent<ItemController>();
            moneyPiles =
                world_->CreateGameObject("MoneyController")->AddComponent<MoneyController>();
            moneyPiles->MoneyPrefab = "TestMoney";
        }
        if (withHud) {
            CollectiblesArt::RegisterDiaImageTemplate(*world_);
            res->DiaImage = "DiaImage";
            world_->CreateGameObject("CoroutinesMng")->AddComponent<CoroutinesMng>();
            engine::GameObject* canvas = GameCanvas::Build(*world_);
            engine::GameObject* layer =
                world_->CreateGameObject("DiaManager", &canvas->transform());
            auto* rect = layer->AddComponent<engine::RectTransform>();
            rect->SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
            rect->SetSizeDelta(engine::Vec2(0.0f));
            dia = layer->AddComponent<DiaManager>();
        }
        sellZone = world_->CreateGameObject("SellZoneMark");
        sellZone->transform().SetPosition({-5.0f, 0.0f, 0.0f});
        upgradeZone = world_->CreateGameObject("UpgradeZoneMark");
        upgradeZone->transform().SetPosition({5.0f, 0.0f, 0.0f});
        {
            engine::World::BuildScope scope(*world_);
            avatar = BuildRig(*world_);
            player = avatar->AddComponent<Player>();
            Wire();
        }
        world_->Step(kFrame);
        startCalls = calls;
        calls.clear();
    }

    void Wire() {
        auto& h = player->hooks;
        h.attackMine = [this](engine::GameObject& set, int damage, engine::Vec3, bool isAI) {
            calls.push_back("attack " + set.name + " " + std::to_string(damage) +
                            (isAI ? " ai" : ""));
            int& hp = veinHp[set.name];
            hp -= damage;
            if (hp <= 0) set.SetActive(false);
        };
        h.pieceLevel = [this](engine::GameObject& piece) { return levels[piece.name]; };
        h.touchItem = [this](engine::GameObject& piece) { calls.push_back("touch " + piece.name); };
        h.getMoney = [this](engine::GameObject& m) { calls.push_back("money " + m.name); };
        h.touchRVObject = [this](engine::GameObject& r) { calls.push_back("rv " + r.name); };
        h.setSkateOwned = [this] {
            calls.push_back("setSkateOwned");
            if (PlayerController::instance) PlayerController::instance->SkateOnOff(true);
        };
        h.sellZone = [this] { return &sellZone->transform(); };
        h.upgradeZone = [this] { return &upgradeZone->transform(); };
        h.guideIndex = [this] { return guideIndex; };
        auto record = [this](const std::string& name) {
            return [this, name] { calls.push_back(name); };
        };
        auto recordBool = [this](const std::string& name) {
            return [this, name](bool b) { calls.push_back(name + (b ? " true" : " false")); };
        };
        h.showGuide1 = [this] {
            calls.push_back("showGuide1");
            guideIndex = 1;
        };
        h.showGuide2 = record("showGuide2");
        h.showGuide3 = record("showGuide3");
        h.showGuide5 = record("showGuide5");
        h.showUpgradeSet = record("showUpgradeSet");
        h.closeUpgradeSet = record("closeUpgradeSet");
        h.closeRVPopup = recordBool("closeRVPopup");
        h.showPickaxeShopPopup = recordBool("showPickaxeShopPopup");
        h.closePickaxeShopPopup = recordBool("closePickaxeShopPopup");
        h.showHatShopPopup = recordBool("showHatShopPopup");
        h.closeHatShopPopup = recordBool("closeHatShopPopup");
        h.lightImpact = [this] { ++haptics; };
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world_->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    long long frame() const { return engine::Time::frameCount; }

    // A tagged box at `pos` (a vein is solid, the rest are triggers).
    engine::GameObject* Tagged(const std::string& name, const std::string& tag, engine::Vec3 pos,
                               engine::Vec3 size = engine::Vec3(0.6f)) {
        engine::GameObject* go = world_->CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = tag != "MineSet";
        return go;
    }
    engine::GameObject* Vein(const std::string& name, engine::Vec3 pos, int hp) {
        veinHp[name] = hp;
        return Tagged(name, "MineSet", pos);
    }
    engine::GameObject* Piece(const std::string& name, int level, engine::Vec3 pos) {
        levels[name] = level;
        engine::GameObject* go = Tagged(name, "MinePiece", pos, engine::Vec3(0.3f));
        go->AddComponent<MinePiece>()->InitPiece(level);
        return go;
    }
    // Whether the HUD's joystick shows.
    static bool JoystickShown() {
        engine::Image* base = UIManager::instance->image(Images::JoystickBG);
        return base && base->gameObject().activeSelf();
    }
    // Whether the HUD's full-screen touch blocker is up.
    static bool TouchSafeShown() {
        engine::Image* safe = UIManager::instance->image(Images::TouchSafe);
        return safe && safe->gameObject().activeSelf();
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
    // The diamonds flying to the HUD's counter.
    int FlyingDiamonds() const {
        int n = 0;
        for (engine::Transform* c : dia->transform().children())
            n += c->gameObject().activeSelf();
        return n;
    }
    // What the active money bundles pay, in the order they were dropped.
    std::vector<double> Bundles() const {
        std::vector<double> out;
        for (engine::Transform* c : moneyPiles->transform().children()) {
            if (c->gameObject().activeSelf())
                out.push_back(c->gameObject().GetComponent<Money>()->moneyValue());
        }
        return out;
    }
    bool On(engine::GameObject* go) const { return go && go->activeInHierarchy(); }
    bool On(engine::Transform* t) const { return t && t->gameObject().activeInHierarchy(); }
    engine::Animator& anim() const { return *avatar->GetComponent<engine::Animator>(); }

    TempStore store;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::ScriptedInputSource> script;
    DataManager* dm = nullptr;
    GameManager* gm = nullptr;
    PlayerController* pc = nullptr;
    bool withOreFlow = false;  // set before Build
    bool withHud = false;      // set before Build
    ItemController* items = nullptr;
    MoneyController* moneyPiles = nullptr;
    DiaManager* dia = nullptr;
    engine::GameObject* avatar = nullptr;
    Player* player = nullptr;
    engine::GameObject* sellZone = nullptr;
    engine::GameObject* upgradeZone = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> startCalls;  // the calls of the first frame
    std::map<std::string, int> veinHp;
    std::map<std::string, int> levels;
    int guideIndex = 0;
    int haptics = 0;
    bool wasOff_ = false;
};

}  // namespace avatartest
