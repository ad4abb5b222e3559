// The calls of the avatar into the other parts of the game scene (every
// other part calls its callees directly). Each hook reaches its callee through the callee's
// `instance` at the time of the call, so a part that is gone (or not yet awake) is skipped,
// as an unwired hook would be.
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

int PieceLevel(GameObject& piece) {
    const MinePiece* p = piece.GetComponent<MinePiece>();
    return p ? p->Level() : 0;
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

}  // namespace

void Wire(const Parts& p) {
    if (p.player) WirePlayer(*p.player);
}

}  // namespace GameScene
