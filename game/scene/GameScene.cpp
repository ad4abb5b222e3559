#include "game/scene/GameScene.h"

#include "game/rewards/AddSpeed.h"
#include "game/services/NetServe.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtKit.h"
#include "game/art/GemArt.h"
#include "game/art/Icons.h"
#include "game/art/MinerBuilder.h"
#include "game/art/OreArt.h"
#include "game/art/PropsArt.h"
#include "game/art/RigClips.h"
#include "game/art/SceneryArt.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/CollectiblesArt.h"
#include "game/collectibles/DiaManager.h"
#include "game/collectibles/EndingGem.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/MoneyController.h"
#include "game/economy/MoneyTextManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/StageManager.h"
#include "game/player/InputManager.h"
#include "game/player/ItemController.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "game/scene/AdWidgets.h"
#include "game/scene/CharacterTemplates.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/OreTemplates.h"
#include "game/scene/RewardScene.h"
#include "game/scene/Scenery.h"
#include "game/scene/ServiceWidgets.h"
#include "game/scene/ShopTemplates.h"
#include "game/scene/SoundRig.h"
#include "game/scene/StageTemplates.h"
#include "game/services/CustomReviewManager.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HudArt.h"
#include "game/ui/UIManager.h"
#include "game/util/CoroutinesMng.h"
#include "game/util/LocalNavMeshBuilder.h"

namespace GameScene {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// The gem display and the bone cases stand on the base area, clear of the zones, the shops
// and the walkway: the display in the gem side's back corner, the cases on the sell side's.
// Places stand 0.7 to 0.9 units apart along their rows: the gems shown a little smaller
// than the ending gem, on pedestals slimmed to 0.6 units across.
constexpr float kGemPlaceScale = 0.85f;
constexpr float kPedestalSlim = 0.6f / kGemPlaceScale;
const Vec3 kBoneCasesAt{-15.0f, 0.0f, -15.4f};
constexpr int kBoneCaseColumns = 4;
constexpr float kBoneCaseStepX = 2.2f, kBoneCaseStepZ = 1.4f;

// The navigation box stays put: the clear walk rebuilds while the miner is far behind the
// base area, at z = −35.
const Vec3 kNavCentre{0.0f, 0.0f, 5.0f};
const Vec3 kNavSize{60.0f, 10.0f, 90.0f};

void FillResources(ResourceManager& res) {
    const auto sets = art::OreMaterialSets();
    std::vector<ResourceManager::MaterialPtr>* schemes[] = {
        &res.MineMats1, &res.MineMats2, &res.MineMats3, &res.MineMats4, &res.MineMats5};
    for (std::size_t i = 0; i < 5 && i < sets.size(); ++i)
        *schemes[i] = sets[i];
    res.AIPlayerPrefab = CharacterTemplates::kAIPlayer;
    res.FootEffectPrefab = GameTemplates::kFootEffect;
    res.ArrowPrefabs = GameTemplates::kGuideArrow;
    res.SellArrowPrefabs = GameTemplates::kSellArrow;
    res.UpgradeArrowPrefabs = GameTemplates::kUpgradeArrow;
    res.FloorTextures = art::FloorTextures();
    res.DiaImage = CollectiblesArt::kDiaImageTemplate;
    res.GemMat = art::CollectedGemMaterial();
    res.GemMeshes = art::GemMeshes();
    res.BoneMats = art::BoneMaterials();
    res.RVIcons.clear();
    for (RVType t : {RVType::Sell, RVType::PickaxeSize, RVType::BagSize}) {
        HudArt::SpritePtr sprite = HudArt::BoostIcon(t);
        res.RVIcons.push_back(sprite ? sprite->texture : nullptr);
    }
    res.PickaxeActiveIcons = art::PickaxeIcons(true);
    res.PickaxeInactiveIcons = art::PickaxeIcons(false);
    res.HatActiveIcons = art::HatIcons(true);
    res.HatInactiveIcons = art::HatIcons(false);
    res.PickaxeIcon = ShopTemplates::kPickaxeIcon;
    res.HatIcon = ShopTemplates::kHatIcon;
}

void SetEffects(ParticleManager& fx) {
    fx.MinePopEffectPrefab = GameTemplates::kMinePopEffect;
    fx.MoneyEffectPrefab = GameTemplates::kMoneyEffect;
    fx.UpgrageEffectPrefab = GameTemplates::kUpgradeEffect;
    fx.GemGetEffectPrefab = GameTemplates::kGemGetEffect;
    fx.TNTEffectPrefab = GameTemplates::kTNTEffect;
    fx.BoneGetEffectPrefab = GameTemplates::kBoneGetEffect;
    fx.BoneCollectEffectPrefab = GameTemplates::kBoneCollectEffect;
}

GameObject* ZoneLabel(engine::World& world, GameObject* zone, const char* name, const char* text) {
    if (!zone) return nullptr;
    GameObject* go = world.CreateGameObject(name, &zone->transform());
    go->transform().SetLocalPosition(Vec3(0.0f, 2.3f, 0.0f));
    auto* label = go->AddComponent<engine::WorldLabel>();
    label->text = text;
    label->fontSize = 0.6f;
    label->color = art::palette::White;
    return go;
}

// The miner: the rig, its agent on the navigation mesh, its animator with the rig's
// clips, the trigger volume that touches pieces, money and zones, and the avatar.
GameObject* BuildAvatar(engine::World& world) {
    GameObject* miner = art::BuildMiner(world);
    miner->transform().SetPosition(Vec3(kMinerStartX, 0.0f, kMinerStartZ));
    auto* agent = miner->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.3f;
    auto* anim = miner->AddComponent<engine::Animator>();
    art::AddRigStates(*anim, art::MinerClips());
    auto* body = miner->AddComponent<engine::CapsuleCollider>();
    // One reach of 0.95 from the ground up to the chest (the caps' centres at y 0 and 0.9):
    // the ore a swing throws lies on the ground up to about a unit from the miner (a fifth
    // of the way past it from the vein, plus up to half a unit of scatter on x and z), and
    // with a piece's own radius the trigger touches it out to 1.1.
    body->radius = Scenery::kAvatarReach;
    body->height = 0.9f + 2.0f * body->radius;
    body->center = Vec3(0.0f, 0.45f, 0.0f);
    body->isTrigger = true;
    miner->AddComponent<Player>();
    return miner;
}

// The twenty display places stand beside the customers' walk (Define::CustomerMovePos), on
// the side each leg's look turns to: a customer walking by stops within 1.6 units of its
// gem and turns +x on the leg up x = 12.5, +z on the leg along z = −2.5 and −z on the leg
// along z = −8. At kGemRowOffset off a leg the gem is then about 20° off straight ahead
// and well clear of the walkers. Each row ends where the look would start on another leg
// (or at the spawn) or where the stop would pass the leg's end: nine behind the leg along
// z = −8 (x 8.65 to 14.8), four beside the leg up x = 12.5 (z −4.8 to −2.2) and seven in
// front of the leg along z = −2.5 (x 11.8 to 7.6). The leg along x = 8, whose look turns
// down the walk, is left to the revenue zone.
constexpr float kGemRowOffset = 1.5f;

std::vector<Vec3> GemPlacePositions() {
    std::vector<Vec3> out;
    auto row = [&out](Vec3 from, Vec3 to, int count) {
        for (int i = 0; i < count; ++i)
            out.push_back(from + (to - from) * (float(i) / float(count - 1)));
    };
    row(Vec3(8.65f, 0.0f, -8.0f - kGemRowOffset), Vec3(14.8f, 0.0f, -8.0f - kGemRowOffset), 9);
    row(Vec3(12.5f + kGemRowOffset, 0.0f, -4.8f), Vec3(12.5f + kGemRowOffset, 0.0f, -2.2f), 4);
    row(Vec3(11.8f, 0.0f, -2.5f + kGemRowOffset), Vec3(7.6f, 0.0f, -2.5f + kGemRowOffset), 7);
    return out;
}

// The set stands at the middle of its places, so that what aims at the set (the gem view)
// aims at the whole display.
void PlaceGemDisplay(GameObject& set) {
    const std::vector<Vec3> at = GemPlacePositions();
    Vec3 lo = at.front(), hi = at.front();
    for (const Vec3& p : at) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    set.transform().SetPosition((lo + hi) * 0.5f);
    std::size_t k = 0;
    for (Transform* place : set.transform().children()) {
        if (k == at.size()) break;
        place->SetPosition(at[k++]);
        place->SetLocalScale(Vec3(kGemPlaceScale));
        if (place->childCount() > 1)
            place->GetChild(1)->SetLocalScale(Vec3(kPedestalSlim, 1.0f, kPedestalSlim));
    }
}

void PlaceBoneCases(GameObject& set) {
    set.transform().SetPosition(kBoneCasesAt);
    int k = 0;
    for (Transform* c : set.transform().children()) {
        const float x = kBoneCaseStepX * static_cast<float>(k % kBoneCaseColumns);
        const int row = k / kBoneCaseColumns;
        const float z = kBoneCaseStepZ * static_cast<float>(row);
        c->SetLocalPosition(Vec3(x, 0.0f, z));
        ++k;
    }
}

}  // namespace

GameObject* Build(engine::World& world) {
    OreTemplates::RegisterOreTemplates(world);
    StageTemplates::RegisterStageTemplates(world);
    GameTemplates::Register(world);
    CollectiblesArt::RegisterDiaImageTemplate(world);
    ShopTemplates::Register(world);
    RewardScene::RegisterTemplates(world);
    CharacterTemplates::Register(world);

    engine::World::BuildScope scope(world);
    world.CreateGameObject("CoroutinesMng")->AddComponent<CoroutinesMng>();
    world.CreateGameObject("CustomReviewManager")->AddComponent<CustomReviewManager>();
    world.CreateGameObject("DataManager")->AddComponent<DataManager>();
    auto* resources = world.CreateGameObject("ResourceManager")->AddComponent<ResourceManager>();
    FillResources(*resources);
    RewardScene::FillRewardObjects(*resources);
    auto* effects = world.CreateGameObject("ParticleManager")->AddComponent<ParticleManager>();
    SetEffects(*effects);
    SoundRig::Build(world);

    // Scenery first, so the cameras can aim at its places; the game manager still wakes
    // before the scenery's manager.
    GameObject* gameObject = world.CreateGameObject("GameManager");
    auto* game = gameObject->AddComponent<GameManager>();
    GameObject* nav = world.CreateGameObject("NavMeshBuilder");
    nav->transform().SetPosition(kNavCentre);
    nav->AddComponent<LocalNavMeshBuilder>()->m_Size = kNavSize;
    Scenery::Objects scenery = Scenery::Build(world);
    game->_convMat = scenery.convMat;
    game->_magmaMat = scenery.magmaMat;
    game->_movingWalkMat = scenery.movingWalkMat;
    game->_sellText = ZoneLabel(world, scenery.sellZone, "SellText", "出售");
    game->_upgradeText = ZoneLabel(world, scenery.upgradeZone, "UpgradeText", "升级");

    GameObject* miner = BuildAvatar(world);
    effects->miner = miner;
    world.CreateGameObject("PlayerController")->AddComponent<PlayerController>();
    world.CreateGameObject("InputManager")->AddComponent<InputManager>();

    auto* items = world.CreateGameObject("ItemController")->AddComponent<ItemController>();
    items->MinePiecePrefab = OreTemplates::kMinePiece;
    world.CreateGameObject("MoneyController")->AddComponent<MoneyController>()->MoneyPrefab =
        OreTemplates::kMoney;
    auto* moneyTexts = world.CreateGameObject("MoneyTextManager")->AddComponent<MoneyTextManager>();
    moneyTexts->MoneyTextPrefab = OreTemplates::kMoneyText;

    GameObject* gemObject = world.CreateGameObject("GemManager");
    CollectiblesArt::BuildEndingGem(world, gemObject->transform(), art::CollectedGemMaterial());
    GameObject* gemSet = CollectiblesArt::BuildGemDisplay(world, nullptr, art::EmptyGemMaterial());
    PlaceGemDisplay(*gemSet);
    auto* gems = gemObject->AddComponent<GemManager>();
    gems->_gemSet = gemSet;

    GameObject* caseSet = CollectiblesArt::BuildBoneCaseSet(world, nullptr, art::BoneMaterials()[0],
                                                            art::kBoneCaseCount);
    PlaceBoneCases(*caseSet);
    GameObject* collect = world.CreateGameObject("Collect");
    auto* bones =
        world.CreateGameObject("BoneManager", &collect->transform())->AddComponent<BoneManager>();
    bones->BoneCaseSet = caseSet;

    CharacterTemplates::BuildCustomerManager(world);

    world.CreateGameObject("StageManager")->AddComponent<StageManager>()->_stages =
        StageTemplates::TemplateNames();

    CameraTargets targets;
    targets.miner = &miner->transform();
    targets.upgradeZone = scenery.upgradeZone ? &scenery.upgradeZone->transform() : nullptr;
    targets.gemDisplay = &gemSet->transform();
    Cameras cams = BuildCameras(world, targets);
    game->_mainCam = cams.follow;
    game->_boneCam = cams.bone;
    game->_boneCaseCam = cams.boneCase;
    game->_upgradeCam = cams.upgrade;
    game->_bridgeCam = cams.bridge;
    game->_endingCam = cams.ending;
    game->_firstUpgradeCam = cams.firstUpgrade;
    game->_gemCam = cams.gem;

    // The canvas comes after the managers it drives; the flying diamonds cover it last.
    GameObject* canvas = GameCanvas::Build(world);
    ServiceWidgets::Build(*canvas);
    GameObject* diaLayer = world.CreateGameObject("DiaManager", &canvas->transform());
    auto* diaRect = diaLayer->AddComponent<engine::RectTransform>();
    diaRect->SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    diaRect->SetSizeDelta(engine::Vec2(0.0f));
    auto* dia = diaLayer->AddComponent<DiaManager>();
    for (engine::RectTransform* rt : canvas->GetComponentsInChildren<engine::RectTransform>(true)) {
        if (rt->gameObject().name == "DiaPanelIcon") dia->_targetDiaRect = rt;
    }

    // The reward manager's object holds the pick-ups lying around.
    world.CreateGameObject("RewardManager")->AddComponent<RewardManager>();
    RewardScene::BuildAddSpeedPopup(*canvas);
    AdWidgets::Build(*canvas);

    return miner;
}

}  // namespace GameScene
