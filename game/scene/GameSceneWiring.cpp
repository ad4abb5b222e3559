// The calls between the parts of the game scene. Each hook reaches its callee through the
// callee's `instance` at the time of the call, so a part that is gone (or not yet awake) is
// skipped, as an unwired hook would be.
//
// Every hook of the scene is filled: each part the game has is in it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/AIPlayer.h"
#include "game/characters/CustomerManager.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/DiaManager.h"
#include "game/collectibles/EndingGem.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyController.h"
#include "game/economy/MoneyTextManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MineActiveManager.h"
#include "game/flow/StageManager.h"
#include "game/player/FreeItem.h"
#include "game/player/ItemController.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/MovingWalk.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/player/SellZone.h"
#include "game/player/UpgradeZone.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "game/rewards/RewardObject.h"
#include "game/scene/GameScene.h"
#include "game/services/ADUiShow.h"
#include "game/services/CustomReviewManager.h"
#include "game/services/MD.h"
#include "game/services/NetServe.h"
#include "game/services/ShowInterstitialButton.h"
#include "game/ui/HatShopPopup.h"
#include "game/ui/PickaxeShopPopup.h"
#include "game/ui/StageClearBanner.h"
#include "game/ui/UIManager.h"

namespace GameScene {
namespace {

using engine::GameObject;
using engine::Transform;

// A hook that calls `method` on T::instance when there is one.
template <class T, class... Args>
auto On(void (T::*method)(Args...)) {
    return [method](Args... args) {
        if (T::instance) (T::instance->*method)(args...);
    };
}

UIManager* UI() {
    return UIManager::instance;
}

Transform* PlayerTransform() {
    return Player::PlayerTransform;
}

void AddMd(const std::string& id, const std::string& key, const std::string& value) {
    MD::AddMd(id, key, value);
}

int PieceLevel(GameObject& piece) {
    const MinePiece* p = piece.GetComponent<MinePiece>();
    return p ? p->Level() : 0;
}

// The shop component on a popup root of the canvas, when there is one.
template <class Shop>
Shop* ShopOn(Images popup) {
    engine::Image* root = UI() ? UI()->image(popup) : nullptr;
    return root ? root->GetComponent<Shop>() : nullptr;
}

void WireUI(UIManager& ui) {
    auto& h = ui.hooks;
    h.setScreenScaleValue = On(&DiaManager::SetScreenScaleValue);
    h.showHatShop = [] {
        if (auto* shop = ShopOn<HatShopPopup>(Images::HatShopPopup)) shop->ShowPopup();
    };
    h.showPickaxeShop = [] {
        if (auto* shop = ShopOn<PickaxeShopPopup>(Images::PickaxeShopPopup)) shop->ShowPopup();
    };
}

void WireGame(GameManager& game) {
    auto& h = game.hooks;
    h.spawnStage = On(&StageManager::SpawnStage);
    h.endingMineSetMove = On(&MineActiveManager::EndingMineSetMove);
    h.mineMatSetCount = [] {
        const ResourceManager* res = ResourceManager::instance;
        return res ? static_cast<int>(res->MineMatsList.size()) : 0;
    };
    h.openMovingWalk = On(&MovingWalk::OpenMovingWalk);
    h.powerLevelUp = On(&PlayerController::PowerLevelUp);
    h.bagLevelUp = On(&PlayerController::BagLevelUp);
    h.playerClearMove = [] {
        if (PlayerController::instance) PlayerController::instance->PlayerClearMove();
        // The walk's moment: the number of the stage being entered (StageNum has advanced).
        if (StageClearBanner::instance && DataManager::instance)
            StageClearBanner::instance->Show(DataManager::instance->StageNum() + 1);
    };
    h.setTouchStop = [](bool stop) {
        if (PlayerController::instance) PlayerController::instance->IsTouchStop = stop;
    };
    h.isAllCorrect = [] { return BoneManager::instance && BoneManager::instance->IsAllCorrect(); };
    h.saveBoneStageEnd = On(&BoneManager::SaveStageEnd);
    h.endingGemSetting = On(&GemManager::EndingGemSetting);
    h.linkEndBridge = On(&BackGroundManager::LinkEndBridge);
    h.resetReward = On(&RewardManager::ResetReward);
    h.resetMinePiece = On(&ItemController::ResetMinePiece);
    h.setProgress = On(&UIManager::SetProgress);
    h.resetUI = On(&UIManager::ResetUI);
    h.refreshMoney = On(&UIManager::RefreshMoney);
    h.refreshUpgradeUI = On(&UIManager::RefreshUpgradeUI);
    h.playUpgradeSound = On(&AudioManager::PlayUpgradeSound);
    h.showUpgradeEffect = On(&ParticleManager::ShowUpgradeEffect);
    h.setFollowTarget = [](GameObject& cam, Transform* target) {
        if (auto* v = cam.GetComponent<engine::VirtualCamera>()) v->SetFollow(target);
    };
    h.addMd = AddMd;
}

void WireData(DataManager& data) {
    auto& h = data.hooks;
    h.totalMineSetCount = [] {
        return GameManager::instance ? GameManager::instance->TotalMineSetCount : 0;
    };
    h.refreshMoney = On(&UIManager::RefreshMoney);
    h.refreshUpgradeUI = On(&UIManager::RefreshUpgradeUI);
    h.refreshDiaText = On(&UIManager::RefreshDiaText);
    h.guideIndex = [] { return UI() ? UI()->guideIndex : 0; };
    h.showGuide4 = On(&UIManager::showGuide4);
    h.onUpgradeArrow = On(&PlayerController::OnUpgradeArrow);
    h.offUpgradeArrow = On(&PlayerController::OffUpgradeArrow);
    h.openMovingWalk = On(&MovingWalk::OpenMovingWalk);
    h.addMd = AddMd;
}

void WirePlayer(Player& player) {
    auto& h = player.hooks;
    h.attackMine = [](GameObject& set, int damage, engine::Vec3 from, bool isAI) {
        if (auto* mineSet = set.GetComponent<MineSet>()) mineSet->AttackMine(damage, from, isAI);
    };
    h.pieceLevel = PieceLevel;
    h.touchItem = [](GameObject& piece) {
        auto* p = piece.GetComponent<MinePiece>();
        if (p && ItemController::instance) ItemController::instance->TouchItem(p);
    };
    h.getMoney = [](GameObject& money) {
        if (auto* m = money.GetComponent<Money>()) m->GetMoney();
    };
    h.touchRVObject = [](GameObject& go) {
        if (auto* pickup = go.GetComponent<RewardObject>()) pickup->TouchRVObject();
    };
    h.setSkateOwned = On(&RewardManager::SetSkateOwned);
    h.sellZone = []() -> Transform* {
        return SellZone::instance ? &SellZone::instance->transform() : nullptr;
    };
    h.upgradeZone = []() -> Transform* {
        return UpgradeZone::instance ? &UpgradeZone::instance->transform() : nullptr;
    };
    // The active ending vein of the stage copy, which the tutorial arrow points at.
    engine::World* world = &player.world();
    h.endingSet = [world]() -> Transform* {
        GameObject* set = world->Find("EndingSet");
        return set && set->activeInHierarchy() ? &set->transform() : nullptr;
    };
    h.guideIndex = [] { return UI() ? UI()->guideIndex : 0; };
    h.showGuide1 = On(&UIManager::showGuide1);
    h.showGuide2 = On(&UIManager::showGuide2);
    h.showGuide3 = On(&UIManager::showGuide3);
    h.showGuide5 = On(&UIManager::showGuide5);
    h.showUpgradeSet = On(&UIManager::ShowUpgradeSet);
    h.closeUpgradeSet = On(&UIManager::CloseUpgradeSet);
    h.closeRVPopup = On(&UIManager::CloseRVPopup);
    h.showPickaxeShopPopup = On(&UIManager::ShowPickaxeShopPopup);
    h.closePickaxeShopPopup = On(&UIManager::ClosePickaxeShopPopup);
    h.showHatShopPopup = On(&UIManager::ShowHatShopPopup);
    h.closeHatShopPopup = On(&UIManager::CloseHatShopPopup);
    h.lightImpact = [] { engine::Haptics::LightImpact(); };
}

void WireController(PlayerController& controller) {
    auto& h = controller.hooks;
    h.isUITouch = [] { return !UI() || UI()->IsUITouch(); };
    h.showJoystick = On(&UIManager::ShowJoystick);
    h.closeJoystick = On(&UIManager::CloseJoystick);
    h.onOffTouchSafe = On(&UIManager::OnOffTouchSafe);
    h.pieceLevel = PieceLevel;
    h.isDiaPiece = [](GameObject& piece) {
        const MinePiece* p = piece.GetComponent<MinePiece>();
        return p && p->IsDiaPiece;
    };
    h.returnPiece = [](GameObject& piece) {
        auto* p = piece.GetComponent<MinePiece>();
        if (p && ItemController::instance) ItemController::instance->ReturnPiece(p);
    };
    h.itemContainer = []() -> Transform* {
        return ItemController::instance ? &ItemController::instance->transform() : nullptr;
    };
    h.spawnDia = On(&DiaManager::SpawnDia);
    h.spawnMoney = On(&MoneyController::SpawnMoney);
    h.getClearMoveTargetPosZ = [] {
        return BackGroundManager::instance ? BackGroundManager::instance->GetClearMoveTargetPosZ()
                                           : 0.0f;
    };
    h.unlinkEndBridge = On(&BackGroundManager::UnlinkEndBridge);
    h.spawnStage = On(&StageManager::SpawnStage);
    h.moveBridgeOff = On(&BackGroundManager::MoveBridgeOff);
    h.boneReset = On(&BoneManager::BoneReset);
    h.gemMove = On(&GemManager::GemMove);
}

void WireShared() {
    MineSet::hooks = {};
    MineSet::hooks.playerTransform = PlayerTransform;
    MineSet::hooks.saveMineData = On(&MineActiveManager::SaveMineData);
    MineSet::hooks.playerBagClear = On(&PlayerController::PlayerBagClear);
    MineSet::hooks.getBone = On(&BoneManager::GetBone);
    MineSet::hooks.spawnRewardObject = On(&RewardManager::SpawnRewardObject);
    MineSet::hooks.isAIPlayer = [](GameObject& go) {
        return go.GetComponent<AIPlayer>() != nullptr;
    };
    MineSet::hooks.onActiveAI = [](GameObject& go) {
        if (auto* ai = go.GetComponent<AIPlayer>()) ai->OnActiveAI();
    };
    FreeItem::hooks = {};
    FreeItem::hooks.playerTransform = PlayerTransform;
    FreeItem::hooks.onPickaxeEffect = On(&PlayerController::OnPickaxeItemEffect);
    ADUiShow::hooks = {};
    ADUiShow::hooks.isHaveNet = [] { return NetServe::isHaveNet; };
    ADUiShow::hooks.isVideoIconShow = [] { return NetServe::isVideoIconShow; };
    ShowInterstitialButton::hooks = {};
    ShowInterstitialButton::hooks.isOppoChanel = [] { return NetServe::isOppoChanel; };
}

}  // namespace

void Wire(const Parts& p) {
    if (p.game) WireGame(*p.game);
    if (p.data) WireData(*p.data);
    if (p.player) WirePlayer(*p.player);
    if (p.controller) WireController(*p.controller);
    WireShared();
    if (p.items) {
        p.items->hooks.playerTransform = PlayerTransform;
        p.items->hooks.setMineInBag = [](MinePiece* piece) {
            if (piece && PlayerController::instance)
                PlayerController::instance->SetMineInBag(piece->gameObject());
        };
        p.items->hooks.dropFlyingPiece = [](MinePiece* piece) {
            Player* player =
                PlayerController::instance ? PlayerController::instance->_player.get() : nullptr;
            if (piece && player) player->DropFlyingPiece(piece->Level());
        };
    }
    if (p.moneyTexts) p.moneyTexts->hooks.playerTransform = PlayerTransform;
    if (p.background) {
        p.background->hooks.endClearAction = On(&PlayerController::EndClearAction);
        p.background->hooks.storeReview = On(&CustomReviewManager::StoreReview);
        p.background->hooks.startCustomerCo = On(&CustomerManager::StartCustomerCo);
    }
    if (p.gems) {
        p.gems->hooks.endClearAction = On(&PlayerController::EndClearAction);
        p.gems->hooks.firstManagerSetOpen = On(&BackGroundManager::FirstManagerSetOpen);
        p.gems->hooks.startCustomerCo = On(&CustomerManager::StartCustomerCo);
        p.gems->hooks.firstGemButtonOpen = On(&UIManager::FirstGemButtonOpen);
    }
    if (p.endingGem) p.endingGem->hooks.setEndingGem = On(&MineActiveManager::SetEndingGem);
    if (p.dia) p.dia->hooks.refreshDiaText = On(&UIManager::RefreshDiaText);
    if (p.bones) {
        p.bones->hooks.setTouchStop = [](bool stop) {
            if (PlayerController::instance) PlayerController::instance->IsTouchStop = stop;
        };
    }
    if (p.ui) {
        WireUI(*p.ui);
        p.ui->hooks.onReward = On(&RewardManager::OnReward);
        p.ui->hooks.destroyRewardObject = On(&RewardManager::DestroyRewardObject);
    }
}

}  // namespace GameScene
