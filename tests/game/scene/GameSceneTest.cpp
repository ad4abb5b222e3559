#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "engine/store/PlayerPrefs.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/DiaManager.h"
#include "game/collectibles/EndingGem.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/MoneyTextManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/FreeItem.h"
#include "game/player/ItemController.h"
#include "game/player/MineSet.h"
#include "game/player/PlayerController.h"
#include "game/presentation/ParticleManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

using Wired = std::vector<std::pair<std::string, bool>>;

// Every hook the scene must fill, by owner and name. The reward manager, customers, AI
// miners, shop popups and the store review have no part in this scene and are not listed.
Wired SceneHooks() {
    const auto& g = GameManager::instance->hooks;
    const auto& d = DataManager::instance->hooks;
    const auto& p = Player::PlayerTransform->gameObject().GetComponent<Player>()->hooks;
    const auto& c = PlayerController::instance->hooks;
    const auto& m = MineSet::hooks;
    return {
        {"GameManager.spawnStage", bool(g.spawnStage)},
        {"GameManager.mineMatSetCount", bool(g.mineMatSetCount)},
        {"GameManager.openMovingWalk", bool(g.openMovingWalk)},
        {"GameManager.powerLevelUp", bool(g.powerLevelUp)},
        {"GameManager.bagLevelUp", bool(g.bagLevelUp)},
        {"GameManager.playerClearMove", bool(g.playerClearMove)},
        {"GameManager.setTouchStop", bool(g.setTouchStop)},
        {"GameManager.isAllCorrect", bool(g.isAllCorrect)},
        {"GameManager.endingGemSetting", bool(g.endingGemSetting)},
        {"GameManager.linkEndBridge", bool(g.linkEndBridge)},
        {"GameManager.endingMineSetMove", bool(g.endingMineSetMove)},
        {"GameManager.resetMinePiece", bool(g.resetMinePiece)},
        {"GameManager.setProgress", bool(g.setProgress)},
        {"GameManager.resetUI", bool(g.resetUI)},
        {"GameManager.refreshMoney", bool(g.refreshMoney)},
        {"GameManager.refreshUpgradeUI", bool(g.refreshUpgradeUI)},
        {"GameManager.playUpgradeSound", bool(g.playUpgradeSound)},
        {"GameManager.showUpgradeEffect", bool(g.showUpgradeEffect)},
        {"GameManager.setFollowTarget", bool(g.setFollowTarget)},
        {"GameManager.addMd", bool(g.addMd)},
        {"DataManager.totalMineSetCount", bool(d.totalMineSetCount)},
        {"DataManager.refreshMoney", bool(d.refreshMoney)},
        {"DataManager.refreshUpgradeUI", bool(d.refreshUpgradeUI)},
        {"DataManager.refreshDiaText", bool(d.refreshDiaText)},
        {"DataManager.guideIndex", bool(d.guideIndex)},
        {"DataManager.showGuide4", bool(d.showGuide4)},
        {"DataManager.onUpgradeArrow", bool(d.onUpgradeArrow)},
        {"DataManager.offUpgradeArrow", bool(d.offUpgradeArrow)},
        {"DataManager.openMovingWalk", bool(d.openMovingWalk)},
        {"DataManager.addMd", bool(d.addMd)},
        {"EndingGem.setEndingGem", bool(GemManager::instance->endingGem()->hooks.setEndingGem)},
        {"GemManager.endClearAction", bool(GemManager::instance->hooks.endClearAction)},
        {"GemManager.firstManagerSetOpen", bool(GemManager::instance->hooks.firstManagerSetOpen)},
        {"GemManager.firstGemButtonOpen", bool(GemManager::instance->hooks.firstGemButtonOpen)},
        {"DiaManager.refreshDiaText", bool(DiaManager::instance->hooks.refreshDiaText)},
        {"BoneManager.setTouchStop", bool(BoneManager::instance->hooks.setTouchStop)},
        {"BackGroundManager.endClearAction",
         bool(BackGroundManager::instance->hooks.endClearAction)},
        {"MineSet.playerTransform", bool(m.playerTransform)},
        {"MineSet.saveMineData", bool(m.saveMineData)},
        {"MineSet.playerBagClear", bool(m.playerBagClear)},
        {"MineSet.getBone", bool(m.getBone)},
        {"ItemController.playerTransform", bool(ItemController::instance->hooks.playerTransform)},
        {"ItemController.setMineInBag", bool(ItemController::instance->hooks.setMineInBag)},
        {"FreeItem.playerTransform", bool(FreeItem::hooks.playerTransform)},
        {"FreeItem.onPickaxeEffect", bool(FreeItem::hooks.onPickaxeEffect)},
        {"MoneyTextManager.playerTransform",
         bool(MoneyTextManager::instance->hooks.playerTransform)},
        {"Player.attackMine", bool(p.attackMine)},
        {"Player.pieceLevel", bool(p.pieceLevel)},
        {"Player.touchItem", bool(p.touchItem)},
        {"Player.getMoney", bool(p.getMoney)},
        {"Player.setSkateOwned", bool(p.setSkateOwned)},
        {"Player.sellZone", bool(p.sellZone)},
        {"Player.upgradeZone", bool(p.upgradeZone)},
        {"Player.endingSet", bool(p.endingSet)},
        {"Player.guideIndex", bool(p.guideIndex)},
        {"Player.showGuide1", bool(p.showGuide1)},
        {"Player.showGuide2", bool(p.showGuide2)},
        {"Player.showGuide3", bool(p.showGuide3)},
        {"Player.showGuide5", bool(p.showGuide5)},
        {"Player.showUpgradeSet", bool(p.showUpgradeSet)},
        {"Player.closeUpgradeSet", bool(p.closeUpgradeSet)},
        {"Player.closeRVPopup", bool(p.closeRVPopup)},
        {"Player.showPickaxeShopPopup", bool(p.showPickaxeShopPopup)},
        {"Player.closePickaxeShopPopup", bool(p.closePickaxeShopPopup)},
        {"Player.showHatShopPopup", bool(p.showHatShopPopup)},
        {"Player.closeHatShopPopup", bool(p.closeHatShopPopup)},
        {"Player.lightImpact", bool(p.lightImpact)},
        {"PlayerController.isUITouch", bool(c.isUITouch)},
        {"PlayerController.showJoystick", bool(c.showJoystick)},
        {"PlayerController.closeJoystick", bool(c.closeJoystick)},
        {"PlayerController.onOffTouchSafe", bool(c.onOffTouchSafe)},
        {"PlayerController.pieceLevel", bool(c.pieceLevel)},
        {"PlayerController.isDiaPiece", bool(c.isDiaPiece)},
        {"PlayerController.returnPiece", bool(c.returnPiece)},
        {"PlayerController.itemContainer", bool(c.itemContainer)},
        {"PlayerController.spawnDia", bool(c.spawnDia)},
        {"PlayerController.spawnMoney", bool(c.spawnMoney)},
        {"PlayerController.getClearMoveTargetPosZ", bool(c.getClearMoveTargetPosZ)},
        {"PlayerController.unlinkEndBridge", bool(c.unlinkEndBridge)},
        {"PlayerController.spawnStage", bool(c.spawnStage)},
        {"PlayerController.boneReset", bool(c.boneReset)},
        {"PlayerController.moveBridgeOff", bool(c.moveBridgeOff)},
        {"PlayerController.gemMove", bool(c.gemMove)},
        {"UIManager.setScreenScaleValue", bool(UIManager::instance->hooks.setScreenScaleValue)},
    };
}

}  // namespace

TEST_F(GameSceneTest, BuildsHeadlessFromAFreshSaveWithEveryHookWired) {
    Build();
    Step();
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(Player::PlayerTransform, nullptr);
    EXPECT_EQ(&Player::PlayerTransform->gameObject(), miner);
    for (const auto& [name, wired] : SceneHooks())
        EXPECT_TRUE(wired) << name << " is not wired";
    EXPECT_EQ(ParticleManager::instance->miner.get(), miner);
    EXPECT_EQ(DiaManager::instance->_targetDiaRect->gameObject().name, "DiaPanelIcon");
}

TEST_F(GameSceneTest, TheMainViewFollowsTheMinerAndTheOtherViewsTakeOver) {
    Build();
    Step(2);
    auto& rig = world->Get<engine::CameraRig>();
    ASSERT_NE(rig.liveCamera(), nullptr);
    EXPECT_EQ(&rig.liveCamera()->gameObject(), GameManager::instance->_mainCam.get());
    EXPECT_EQ(rig.liveCamera()->follow(), Player::PlayerTransform);
    // The miner stands in the lower half of the portrait screen, facing into the stage.
    const engine::Vec3 onScreen = engine::Camera::main()->WorldToScreenPoint(MinerPos());
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_NEAR(onScreen.x, 540.0f, 20.0f);
    EXPECT_LT(onScreen.y, 960.0f);
    EXPECT_GT(onScreen.y, 300.0f);

    GameManager::instance->OnOffUpgrdeCam(true);
    Step();
    EXPECT_EQ(&rig.liveCamera()->gameObject(), GameManager::instance->_upgradeCam.get());
    GameManager::instance->OnOffUpgrdeCam(false);
    GameManager::instance->OnMainCam(nullptr);
    Step();
    EXPECT_EQ(&rig.liveCamera()->gameObject(), GameManager::instance->_mainCam.get());
    EXPECT_EQ(rig.liveCamera()->follow(), nullptr);
}
