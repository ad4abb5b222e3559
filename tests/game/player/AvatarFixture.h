// A small game world around the miner for the avatar and controller tests: the data
// manager on a temporary store, the game manager, the sound manager, a resource registry
// with tiny arrow and foot-effect templates, the controller, the marks of the sell and
// upgrade zones the arrows point at, and an avatar rig of plain objects with the child paths
// the avatar expects. Ore veins are the game's own (six blocks of a tier, `Vein`); zones are
// tagged boxes. The ore flow with its pieces and the money piles with their bundles, and the
// game's HUD with its diamond flyer and the reward manager, are the real ones, built when the
// test asks for them before Build (`withOreFlow`, `withHud`). Haptic pulses are counted.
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
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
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
#include "game/player/Mine.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/SellZone.h"
#include "game/player/UpgradeZone.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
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

// An idle ore piece, as the ore flow pools them.
inline void RegisterPieceTemplate(engine::World& world) {
    world.RegisterTemplate("test.MinePiece", [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject("Piece");
        go->tag = MinePiece::kTag;
        go->AddComponent<engine::SphereCollider>()->radius = 0.15f;
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<MinePiece>();
        go->SetActive(false);
        return go;
    });
}

// An ore vein as the stages have them: tagged "MineSet", one box collider 0.9 wide and 2.4
// high standing on `pos`, and six blocks 0.4 apart whose levels the vein's tier sets when it
// is switched on. Build it in a build scope, so that the vein wakes with its blocks.
inline MineSet* BuildVein(engine::World& w, engine::Transform* parent, const std::string& name,
                          engine::Vec3 pos, int tier = 0) {
    engine::GameObject* go = w.CreateGameObject(name, parent);
    go->tag = "MineSet";
    go->transform().SetPosition(pos);
    auto* col = go->AddComponent<engine::BoxCollider>();
    col->size = engine::Vec3(0.9f, 2.4f, 0.9f);
    col->center = engine::Vec3(0.0f, 1.2f, 0.0f);
    auto* set = go->AddComponent<MineSet>();
    set->Tier = tier;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* block =
            w.CreateGameObject("Mine" + std::to_string(i), &go->transform());
        block->transform().SetLocalPosition(engine::Vec3(0.0f, MineSet::kBlockSpacing * i, 0.0f));
        block->AddComponent<engine::MeshRenderer>();
        block->AddComponent<Mine>();
    }
    return set;
}

// The hit points a vein's standing blocks have left.
inline int HpLeft(const MineSet* set) {
    int hp = 0;
    for (std::size_t i = static_cast<std::size_t>(set->mineCount()); i < set->mines().size(); ++i)
        hp += set->mines()[i]->HP;
    return hp;
}

// A haptic device that counts its pulses.
struct CountingRumble : engine::HapticBackend {
    explicit CountingRumble(int* pulses) : pulses(pulses) {}
    std::string Open() override { return "test rumble"; }
    bool Rumble(float /*strength*/, int /*milliseconds*/) override {
        ++*pulses;
        return true;
    }
    int* pulses;
};

inline void RegisterTemplates(engine::World& world) {
    RegisterPieceTemplate(world);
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
        engine::Haptics::SetBackend(std::make_unique<CountingRumble>(&haptics));
    }
    void TearDown() override {
        world_.reset();
        engine::Haptics::SetBackend(nullptr);
        engine::Audio::SetSoundOff(wasOff_);
        engine::Log::SetStderr(true);
    }

    // Builds the world from what the store holds now and runs its first frame.
    void Build() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        RegisterTemplates(*world_);
        haptics = 0;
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
            items->MinePiecePrefab = "test.MinePiece";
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
            rewards = world_->CreateGameObject("RewardManager")->AddComponent<RewardManager>();
        }
        sellZone = world_->CreateGameObject("SellZoneMark");
        sellZone->transform().SetPosition({-5.0f, 0.0f, 0.0f});
        sellZone->AddComponent<SellZone>();
        upgradeZone = world_->CreateGameObject("UpgradeZoneMark");
        upgradeZone->transform().SetPosition({5.0f, 0.0f, 0.0f});
        upgradeZone->AddComponent<UpgradeZone>();
        {
            engine::World::BuildScope scope(*world_);
            avatar = BuildRig(*world_);
            player = avatar->AddComponent<Player>();
        }
        world_->Step(kFrame);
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
    // A vein of the given tier (0: six level-0 blocks of 10 hit points).
    MineSet* Vein(const std::string& name, engine::Vec3 pos, int tier = 0) {
        MineSet* set = nullptr;
        {
            engine::World::BuildScope scope(*world_);
            set = BuildVein(*world_, nullptr, name, pos, tier);
        }
        startHp[set] = HpLeft(set);
        return set;
    }
    // The damage the vein has taken since it was made.
    int DamageTaken(const MineSet* set) const { return startHp.at(set) - HpLeft(set); }
    // A vein no test swings through: tier 8, 2420 hit points.
    MineSet* HardVein(const std::string& name, engine::Vec3 pos) { return Vein(name, pos, 8); }
    // A loose, touchable piece of the ore flow lying at `pos` (needs `withOreFlow`).
    engine::GameObject* Piece(const std::string& name, int level, engine::Vec3 pos) {
        MinePiece* piece = items->GetPiece();
        engine::GameObject& go = piece->gameObject();
        go.name = name;
        piece->InitPiece(level);
        piece->IsDiaPiece = false;
        go.transform().SetPosition(pos);
        go.SetActive(true);
        piece->ActiveCollider(true);
        return &go;
    }
    // Whether the avatar handed the piece to the ore flow: flying to the bag, or in it.
    bool Taken(const engine::GameObject* piece) const {
        for (const MinePiece* p : items->moveList())
            if (p && &p->gameObject() == piece) return true;
        for (const engine::GameObject* p : pc->mineStack())
            if (p == piece) return true;
        return false;
    }
    // A collectable bundle of a piece of `level` from the money piles, lying at `pos` (needs
    // `withOreFlow`); its pile is the one its x tells.
    Money* Bundle(const std::string& name, engine::Vec3 pos, int level = 0) {
        Money* money = moneyPiles->GetMoney();
        money->gameObject().name = name;
        money->InitMoney(
            level, pos.x < 0.0f ? moneyPiles->GetMoneyNum() : moneyPiles->GetGemAreaMoneyNum());
        money->transform().SetPosition(pos);
        money->gameObject().SetActive(true);
        money->ActiveCollider(true);
        return money;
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
    RewardManager* rewards = nullptr;
    engine::GameObject* avatar = nullptr;
    Player* player = nullptr;
    engine::GameObject* sellZone = nullptr;
    engine::GameObject* upgradeZone = nullptr;
    int haptics = 0;                        // light-impact pulses since Build
    std::map<const MineSet*, int> startHp;  // of the veins made by Vein
    bool wasOff_ = false;
};

}  // namespace avatartest
