#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/art/MeshBuilder.h"
#include "game/characters/Customer.h"
#include "game/characters/CustomerManager.h"
#include "game/collectibles/BoneManager.h"
#include "game/collectibles/DiaManager.h"
#include "game/collectibles/EndingGem.h"
#include "game/collectibles/GemManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/economy/Extensions.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyController.h"
#include "game/economy/MoneyTextManager.h"
#include "game/economy/PrefText.h"
#include "game/flow/BackGroundManager.h"
#include "game/flow/GameManager.h"
#include "game/player/FreeItem.h"
#include "game/player/ItemController.h"
#include "game/player/Mine.h"
#include "game/player/MinePiece.h"
#include "game/player/MineSet.h"
#include "game/player/PlayerController.h"
#include "game/player/SellZone.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/AddSpeed.h"
#include "game/services/ADUiShow.h"
#include "game/services/CheckADUiShow.h"
#include "game/services/ShowInterstitialButton.h"
#include "game/ui/NewExitPanel.h"
#include "game/ui/StageClearBanner.h"
#include "game/ui/TestPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

using Links = std::vector<std::pair<std::string, bool>>;

// A component T under the canvas shows and hides the video button `name`.
template <class T>
bool Guarded(const char* name) {
    for (const T* c : UIManager::instance->gameObject().GetComponentsInChildren<T>(true)) {
        for (const auto& b : c->AdButtons) {
            if (b && b->name == name) return true;
        }
    }
    return false;
}

// The links of the canvas widgets, the ad buttons' guards and the templates the scene must
// set, by owner and name.
Links SceneLinks() {
    const auto* canvas = &UIManager::instance->gameObject();
    const auto* exit = canvas->GetComponentInChildren<New::ExitPanel>(true);
    const auto* test = canvas->GetComponentInChildren<TestPanel>(true);
    return {
        {"ExitPanel.Panel", exit && exit->Panel},
        {"ExitPanel.BtnExit", exit && exit->BtnExit},
        {"ExitPanel.BtnNo", exit && exit->BtnNo},
        {"TestPanel.CloseBtn", test && test->CloseBtn},
        {"TestPanel.skipVideo", test && test->skipVideo},
        {"CheckADUiShow SellRVBtn", Guarded<CheckADUiShow>("SellRVBtn")},
        {"CheckADUiShow PickaxeRVBtn", Guarded<CheckADUiShow>("PickaxeRVBtn")},
        {"CheckADUiShow BagRVBtn", Guarded<CheckADUiShow>("BagRVBtn")},
        {"ADUiShow PowerFreeRVBtn", Guarded<ADUiShow>("PowerFreeRVBtn")},
        {"ADUiShow BagFreeRVBtn", Guarded<ADUiShow>("BagFreeRVBtn")},
        {"ADUiShow MovingFreeRVBtn", Guarded<ADUiShow>("MovingFreeRVBtn")},
        {"ADUiShow RewardBtn", Guarded<ADUiShow>("RewardBtn")},
        {"ResourceManager.AIPlayerPrefab",
         engine::HasTemplate(ResourceManager::instance->AIPlayerPrefab)},
        {"CustomerManager.instance", CustomerManager::instance != nullptr},
    };
}

}  // namespace

TEST_F(GameSceneTest, BuildsHeadlessFromAFreshSaveWithEveryLinkSet) {
    Build();
    Step();
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(Player::PlayerTransform, nullptr);
    EXPECT_EQ(&Player::PlayerTransform->gameObject(), miner);
    for (const auto& [name, set] : SceneLinks())
        EXPECT_TRUE(set) << name << " is not set";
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

TEST_F(GameSceneTest, TheFootGlowWaitsUnderTheMinerUntilItsFirstStep) {
    Build();
    Step(3);
    engine::GameObject* foot = world->Find("FootEffect");
    ASSERT_NE(foot, nullptr);
    ASSERT_EQ(foot->transform().childCount(), 1);
    const engine::GameObject& glow = foot->transform().GetChild(0)->gameObject();
    // Made at the world's centre, away from the miner: nothing shows there.
    EXPECT_EQ(foot->transform().position(), engine::Vec3(0.0f));
    EXPECT_FALSE(glow.activeInHierarchy());
    const engine::Vec3 from = MinerPos();
    const bool arrived = DragTo(from + engine::Vec3(0.5f, 0.0f, 1.5f), 0.3f, 300);
    ASSERT_TRUE(arrived) << from.x << " " << from.z << " -> " << MinerPos().x << " "
                         << MinerPos().z;
    EXPECT_TRUE(glow.activeInHierarchy());
    const engine::Vec3 at = foot->transform().position();
    EXPECT_NEAR(at.x, MinerPos().x, 0.05f);
    EXPECT_NEAR(at.z, MinerPos().z, 0.05f);
}

namespace {

// The veins of the stage copy in child order, the ending vein last.
std::vector<MineSet*> StageVeins(engine::World& world) {
    std::vector<MineSet*> out;
    engine::GameObject* ending = world.Find("EndingSet");
    if (!ending || !ending->transform().parent()) return out;
    for (engine::Transform* c : ending->transform().parent()->children()) {
        if (auto* set = c->gameObject().GetComponent<MineSet>()) out.push_back(set);
    }
    return out;
}

bool Uses(const std::vector<ResourceManager::MaterialPtr>& scheme, const Mine& block) {
    const auto* r = block.GetComponent<engine::MeshRenderer>();
    return r && std::find(scheme.begin(), scheme.end(), r->sharedMaterial) != scheme.end();
}

// Ore pieces lying on the ground, ready to be picked up.
std::vector<MinePiece*> LoosePieces() {
    std::vector<MinePiece*> out;
    for (engine::Transform* c : ItemController::instance->transform().children()) {
        auto* piece = c->gameObject().GetComponent<MinePiece>();
        auto* col = c->gameObject().GetComponent<engine::SphereCollider>();
        if (piece && col && col->enabled() && c->gameObject().activeInHierarchy())
            out.push_back(piece);
    }
    return out;
}

std::vector<Money*> LyingMoney() {
    std::vector<Money*> out;
    for (engine::Transform* c : MoneyController::instance->transform().children()) {
        auto* m = c->gameObject().GetComponent<Money>();
        if (m && c->gameObject().activeInHierarchy()) out.push_back(m);
    }
    return out;
}

}  // namespace

TEST_F(GameSceneTest, StageZeroSpawnsWithItsVeinsInTheFirstColourScheme) {
    Build();
    Step(3);
    const std::vector<MineSet*> veins = StageVeins(*world);
    ASSERT_EQ(veins.size(), 44u);
    EXPECT_TRUE(veins.back()->IsEndingSet);
    EXPECT_EQ(GameManager::instance->TotalMineSetCount, 43);
    EXPECT_EQ(GameManager::instance->MineColorNum(), 0);
    const auto& first = ResourceManager::instance->MineMatsList[0];
    const auto& second = ResourceManager::instance->MineMatsList[1];
    for (MineSet* set : veins) {
        ASSERT_EQ(set->mines().size(), 6u);
        for (Mine* block : set->mines()) {
            EXPECT_TRUE(Uses(first, *block)) << set->gameObject().name;
            EXPECT_FALSE(Uses(second, *block)) << set->gameObject().name;
        }
    }
    // The prices are set for the stage and the way to the end is closed.
    EXPECT_GT(DataManager::instance->MinePrices[0], 0.0);
    EXPECT_FALSE(GameManager::instance->isClear());
}

TEST_F(GameSceneTest, APlayerMinesSellsAndCollectsTheMoneyByDraggingAlone) {
    Build();
    Step(3);
    Player* player = miner->GetComponent<Player>();
    PlayerController* pc = PlayerController::instance;
    // The two veins either side of the path at the start line.
    std::vector<MineSet*> veins = StageVeins(*world);
    std::vector<MineSet*> near;
    for (MineSet* v : veins) {
        const engine::Vec3 p = v->transform().position();
        if (std::abs(p.z - 1.5f) < 0.01f && std::abs(std::abs(p.x) - 1.25f) < 0.01f)
            near.push_back(v);
    }
    ASSERT_EQ(near.size(), 2u);

    std::vector<MineSet*> minedOrder;
    for (MineSet* vein : near) {
        if (player->isMax()) break;
        const engine::Vec3 at = vein->transform().position();
        ASSERT_TRUE(DragTo(engine::Vec3(at.x, 0.0f, 0.55f)));
        EXPECT_TRUE(StepUntil([&] { return player->isMax() || !vein->gameObject().activeSelf(); },
                              60 * 30));
        if (!vein->gameObject().activeSelf()) minedOrder.push_back(vein);
        Seconds(1.0f);  // the last pieces land
        // Then over the pieces that fell out of reach.
        for (int guard = 0; guard < 20 && !player->isMax() && !LoosePieces().empty(); ++guard)
            DragTo(LoosePieces().front()->transform().position(), 0.2f, 600);
        Seconds(0.5f);
    }
    ASSERT_TRUE(player->isMax());
    EXPECT_EQ(pc->bagCount(), player->bagCount());
    double expected = 0.0;
    const std::vector<engine::GameObject*> stack = pc->mineStack();
    for (engine::GameObject* piece : stack)
        expected +=
            DataManager::instance
                ->MinePrices[static_cast<std::size_t>(piece->GetComponent<MinePiece>()->Level())];
    ASSERT_GT(expected, 0.0);
    const std::string mined = engine::PlayerPrefs::GetString("MineActive", "");
    std::string minedInOrder;  // the child indices of the veins mined out, in mining order
    for (MineSet* vein : minedOrder)
        minedInOrder +=
            (minedInOrder.empty() ? "" : ",") + std::to_string(vein->transform().GetSiblingIndex());
    EXPECT_EQ(mined, minedInOrder);

    // Into the sell zone: one piece leaves the bag every 0.05 s, the last collected first.
    std::vector<long long> soldAt;
    std::vector<engine::GameObject*> soldOrder;
    std::size_t left = stack.size();
    watch = [&] {
        const std::vector<engine::GameObject*> now = pc->mineStack();
        if (now.size() >= left) return;
        left = now.size();
        for (engine::GameObject* piece : stack) {
            const bool gone = std::find(now.begin(), now.end(), piece) == now.end();
            const bool counted =
                std::find(soldOrder.begin(), soldOrder.end(), piece) != soldOrder.end();
            if (gone && !counted) {
                soldAt.push_back(Frame());
                soldOrder.push_back(piece);
            }
        }
    };
    ASSERT_TRUE(DragTo(SellZone::instance->transform().position(), 0.4f));
    EXPECT_TRUE(StepUntil([&] { return left == 0; }, 600));
    watch = nullptr;
    ASSERT_EQ(soldAt.size(), stack.size());
    for (std::size_t i = 1; i < soldAt.size(); ++i)
        EXPECT_EQ(soldAt[i] - soldAt[i - 1], 3) << i;
    EXPECT_EQ(soldOrder.front(), stack.back());
    EXPECT_EQ(soldOrder.back(), stack.front());
    Seconds(1.6f);  // the last piece lands and its bundle reaches the pile
    ASSERT_EQ(LyingMoney().size(), stack.size());
    EXPECT_EQ(DataManager::instance->Gold, 0.0);

    // Walk over every bundle.
    for (int guard = 0; guard < 100 && !LyingMoney().empty(); ++guard)
        DragTo(LyingMoney().front()->transform().position(), 0.2f, 600);
    EXPECT_TRUE(LyingMoney().empty());
    EXPECT_DOUBLE_EQ(DataManager::instance->Gold, expected);
    Seconds(1.2f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Gold", ""), PrefText::FromDouble(expected));
    EXPECT_EQ(UIManager::instance->text(Texts::MoneyText)->text,
              Extensions::ToCurrencyString(expected));
    EXPECT_FALSE(mined.empty());

    // A restart from the same save directory brings back the gold and the mined veins.
    std::vector<int> minedIndices;
    minedIndices.reserve(minedOrder.size());
    for (MineSet* vein : minedOrder)
        minedIndices.push_back(vein->transform().GetSiblingIndex());
    world.reset();
    store.Reopen();
    Build();
    Step(3);
    EXPECT_DOUBLE_EQ(DataManager::instance->Gold, expected);
    EXPECT_EQ(UIManager::instance->text(Texts::MoneyText)->text,
              Extensions::ToCurrencyString(expected));
    const std::vector<MineSet*> again = StageVeins(*world);
    for (int i : minedIndices)
        EXPECT_FALSE(again[static_cast<std::size_t>(i)]->gameObject().activeSelf()) << i;
    EXPECT_EQ(engine::PlayerPrefs::GetString("MineActive", ""), mined);
}

TEST_F(GameSceneTest, MiningOutStageZeroOpensTheWayAndItsGemClearsIntoStageOne) {
    Build();
    Step(3);
    const std::vector<MineSet*> veins = StageVeins(*world);
    ASSERT_EQ(veins.size(), 44u);
    engine::GameObject* firstStage = &veins.front()->transform().parent()->gameObject();
    // Two Power levels bought by video: the clear rebases them into the next stage's price.
    GameManager::instance->UpgradeSkill(0, true);
    GameManager::instance->UpgradeSkill(0, true);
    ASSERT_EQ(DataManager::instance->PlayerDatas.PowerSkill, 2);
    const double rootCost = DataManager::instance->GetSkillCost(0);

    // The HUD counts the stage's bones beside the progress bar.
    engine::GameObject* boneCount = world->Find("BoneCountText");
    ASSERT_NE(boneCount, nullptr);
    EXPECT_TRUE(boneCount->activeInHierarchy());
    EXPECT_EQ(boneCount->GetComponent<engine::Text>()->text, "0/3");

    // The tedious part by hand: every regular vein takes one crushing blow, as a TNT blast
    // would deal it; the bones under the cover veins fly into their case one by one.
    for (std::size_t i = 0; i + 1 < veins.size(); ++i)
        veins[i]->AttackMine(999999, MinerPos(), true);
    ASSERT_TRUE(StepUntil([] { return GameManager::instance->isClear(); }, 60 * 40));
    EXPECT_TRUE(BoneManager::instance->IsAllCorrect());
    EXPECT_EQ(boneCount->GetComponent<engine::Text>()->text, "3/3");
    Seconds(2.5f);  // the bridge slides in and the ending vein moves into place
    const BackGroundManager* bg = BackGroundManager::instance;
    EXPECT_FLOAT_EQ(bg->endBridge()->position().z, bg->mainFloor()->localScale().z + 14.0f);

    // Walk to the ending vein over the bridge and mine it block by block.
    MineSet* ending = veins.back();
    ASSERT_TRUE(GemManager::instance->endingGem()->gameObject().activeInHierarchy());
    const engine::Vec3 at = ending->transform().position();
    // The crushed veins threw their ore around the miner, which bagged it: a full bag mines
    // nothing, so it is sold first.
    ASSERT_TRUE(EmptyTheBagAtTheCounter());
    ASSERT_TRUE(DragTo(engine::Vec3(at.x, 0.0f, at.z - 0.9f), 0.3f, 60 * 30));
    EXPECT_TRUE(StepUntil([&] { return !ending->gameObject().activeSelf(); }, 60 * 20));
    ASSERT_TRUE(
        StepUntil([] { return engine::PlayerPrefs::GetInt("StageNumber", 0) == 1; }, 60 * 10));
    EXPECT_EQ(engine::PlayerPrefs::GetString("MineActive", "x"), "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PowerSkill", 99), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BagSkill", 99), -2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("RootUpgradeCost", ""),
              PrefText::FromDouble(rootCost));

    // The clear walk brings the miner into stage 1 and the gem lands in place 0.
    EXPECT_TRUE(StepUntil([] { return !PlayerController::instance->IsTouchStop; }, 60 * 20));
    Seconds(1.0f);
    EXPECT_FALSE(PlayerController::instance->IsTouchStop);
    const std::vector<MineSet*> next = StageVeins(*world);
    ASSERT_FALSE(next.empty());
    EXPECT_NE(&next.front()->transform().parent()->gameObject(), firstStage);
    EXPECT_EQ(GameManager::instance->MineColorNum(), 1);
    EXPECT_TRUE(Uses(ResourceManager::instance->MineMatsList[1], *next.front()->mines().front()));
    auto* lit = GemManager::instance->_gemSet->transform().GetChild(0)->GetChild(0);
    EXPECT_EQ(lit->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial,
              ResourceManager::instance->GemMat);
    EXPECT_NEAR(MinerPos().z, 0.0f, 0.5f);
}

TEST_F(GameSceneTest, APieceStillFlyingAtTheStageClearLeavesNoLoadInTheBag) {
    Build();
    Step(3);
    Player* player = PlayerController::instance->_player.get();
    ASSERT_NE(player, nullptr);
    ItemController* items = ItemController::instance;
    // A level-2 piece thrown far from the miner, then laid by it once it has landed.
    const engine::Vec3 away = MinerPos() + engine::Vec3(6.0f, 0.0f, 0.0f);
    items->SpawnPiece(away, away, 2);
    Seconds(1.0f);
    ASSERT_EQ(items->rotList().size(), 1u);
    MinePiece* piece = items->rotList().front();
    // Half a unit off: inside the miner's reach, and several frames of flight away.
    piece->transform().SetPosition(MinerPos() + engine::Vec3(0.5f, 0.0f, 0.0f));
    ASSERT_TRUE(StepUntil([&] { return !items->moveList().empty(); }, 5));
    EXPECT_EQ(player->bagCount(), 3);
    GameManager::instance->StageClear();
    // The piece went back to the pool instead of into the bag: the load goes with it.
    EXPECT_TRUE(PlayerController::instance->mineStack().empty());
    EXPECT_EQ(player->bagCount(), 0);
    Seconds(4.0f);  // the clear walk into the next stage
    EXPECT_EQ(player->bagCount(), 0);
    EXPECT_TRUE(PlayerController::instance->mineStack().empty());
}

TEST_F(GameSceneTest, TheClearWalkKeepsTheMinerAndItsGemOnScreen) {
    Build();
    Step(3);
    const std::vector<MineSet*> veins = StageVeins(*world);
    ASSERT_FALSE(veins.empty());
    for (std::size_t i = 0; i + 1 < veins.size(); ++i)
        veins[i]->AttackMine(999999, MinerPos(), true);
    ASSERT_TRUE(StepUntil([] { return GameManager::instance->isClear(); }, 60 * 40));
    Seconds(2.5f);
    MineSet* ending = veins.back();
    const engine::Vec3 at = ending->transform().position();
    // The crushed veins threw their ore around the miner, which bagged it: a full bag mines
    // nothing, so it is sold first.
    ASSERT_TRUE(EmptyTheBagAtTheCounter());
    ASSERT_TRUE(DragTo(engine::Vec3(at.x, 0.0f, at.z - 0.9f), 0.3f, 60 * 30));

    // The ending view is on from the stage clear until the gem flies off: the whole walk.
    engine::GameObject* endingCam = GameManager::instance->_endingCam.get();
    const engine::Transform& gem = GemManager::instance->endingGem()->transform();
    // The walk has its moment: a banner with the new stage's number, shown and gone within
    // the walk, in a burst of sparks.
    const StageClearBanner* banner = StageClearBanner::instance;
    ASSERT_NE(banner, nullptr);
    int bannerFrames = 0;
    bool burst = false;
    std::string bannerText;
    int walkFrames = 0, offScreen = 0;
    watch = [&] {
        if (banner->showing()) {
            ++bannerFrames;
            bannerText = banner->title->text;
            for (const auto& spark : banner->sparks) {
                burst =
                    burst ||
                    (spark->gameObject().activeInHierarchy() &&
                     glm::length(spark->GetComponent<engine::RectTransform>()->anchoredPosition()) >
                         100.0f);
            }
        }
        if (!endingCam->activeSelf()) return;
        ++walkFrames;
        const engine::Camera* cam = engine::Camera::main();
        for (engine::Vec3 p : {MinerPos(), gem.position()}) {
            const engine::Vec3 s = cam->WorldToScreenPoint(p);
            const bool inside = s.z > 0.0f && s.x >= 0.0f && s.x <= engine::Screen::width &&
                                s.y >= 0.0f && s.y <= engine::Screen::height;
            if (!inside && offScreen++ < 3)
                ADD_FAILURE() << "frame " << walkFrames << ": (" << p.x << ", " << p.y << ", "
                              << p.z << ") at screen (" << s.x << ", " << s.y << ", " << s.z << ")";
        }
    };
    ASSERT_TRUE(StepUntil([&] { return walkFrames > 0 && !endingCam->activeSelf(); }, 60 * 30));
    watch = nullptr;
    EXPECT_GE(walkFrames, 110);  // 0.2 s + 0.2 s + 1.56 s of walking
    EXPECT_EQ(offScreen, 0);
    EXPECT_GT(bannerFrames, 60);
    EXPECT_LT(bannerFrames, walkFrames);
    EXPECT_EQ(bannerText, "关卡 2");
    EXPECT_FALSE(banner->showing());
    EXPECT_TRUE(burst);
    EXPECT_NEAR(MinerPos().z, 0.0f, 0.01f);
}

TEST_F(GameSceneTest, TheClearWalkSwapsTheStageAtItsJumpAndTakesTheBridgeOffAtItsEnd) {
    Build();
    Step(3);
    const BackGroundManager* bg = BackGroundManager::instance;
    const float y = MinerPos().y;
    const float bridgeZ = bg->GetClearMoveTargetPosZ();
    ASSERT_GT(bridgeZ, 0.0f);
    engine::Ref<engine::GameObject> oldStage(world->Find("EndingSet"));
    ASSERT_TRUE(oldStage);
    const engine::GameObject* followView = GameManager::instance->_mainCam.get();
    const engine::Transform* gem = &GemManager::instance->endingGem()->transform();
    const auto follows = [&](const engine::Transform* t) {
        return followView->GetComponent<engine::VirtualCamera>()->follow() == t;
    };

    const long long start = Frame();
    PlayerController::instance->PlayerClearMove();
    // 0.2 s to the bridge, 0.2 s over it, then 1.56 s from z = −35 to the stage start; the
    // next stage replaces this one at the jump, the bridge goes and the view takes the gem
    // at the end.
    long long swapped = -1, bridgeOff = -1, gemTaken = -1;
    bool bridgeOnAtJump = false;
    while (Frame() < start + 130) {
        Step();
        const long long f = Frame() - start;
        const engine::Vec3 p = MinerPos();
        if (f == 12) {
            EXPECT_NEAR(p.z, bridgeZ, 1e-4f) << "first leg";
        }
        if (f == 24) {
            EXPECT_NEAR(p.z, -35.0f, 1e-4f) << "jump back";
            EXPECT_NEAR(p.y, y, 1e-4f);
            bridgeOnAtJump = bg->moveBridge()->activeSelf();
        }
        if (swapped < 0 && !oldStage) swapped = f;
        if (f > 24 && bridgeOff < 0 && !bg->moveBridge()->activeSelf()) bridgeOff = f;
        if (gemTaken < 0 && follows(gem)) gemTaken = f;
    }
    EXPECT_TRUE(bridgeOnAtJump);
    EXPECT_EQ(swapped, 24);
    EXPECT_NE(world->Find("EndingSet"), nullptr);
    EXPECT_EQ(bridgeOff, 118);
    EXPECT_EQ(gemTaken, 118);
    EXPECT_NEAR(MinerPos().z, 0.0f, 1e-4f);
}

TEST_F(GameSceneTest, EveryGemShownIsAClosedSolidWoundOutward) {
    Build();
    Step(2);
    std::vector<std::shared_ptr<engine::Mesh>> shown = ResourceManager::instance->GemMeshes;
    ASSERT_EQ(shown.size(), 20u);
    shown.push_back(
        GemManager::instance->endingGem()->GetComponent<engine::MeshFilter>()->sharedMesh);
    for (engine::Transform* place : GemManager::instance->_gemSet->transform().children())
        shown.push_back(
            place->GetChild(0)->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_NE(shown[i], nullptr) << i;
        const art::MeshCheck check = art::CheckMesh(*shown[i]);
        EXPECT_TRUE(check.closed) << i;
        // Inside out, the far faces show through unlit: a flat coloured outline.
        EXPECT_GT(check.volume, 0.0f) << i;
    }
}

namespace {

// The customers' walk from their spawn point, as the ground-plane polyline they follow.
std::vector<engine::Vec2> WalkLine() {
    std::vector<engine::Vec2> line{engine::Vec2(14.5f, -6.5f)};
    for (const engine::Vec3& p : Define::CustomerMovePos)
        line.emplace_back(p.x, p.z);
    return line;
}

float DistanceToWalk(engine::Vec3 p) {
    float best = 1e9f;
    const std::vector<engine::Vec2> line = WalkLine();
    const engine::Vec2 q(p.x, p.z);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const engine::Vec2 a = line[i], ab = line[i + 1] - line[i];
        const float t = glm::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + t * ab)));
    }
    return best;
}

float DegreesBetween(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec2 u = glm::normalize(engine::Vec2(a.x, a.z));
    const engine::Vec2 v = glm::normalize(engine::Vec2(b.x, b.z));
    return glm::degrees(std::acos(glm::clamp(glm::dot(u, v), -1.0f, 1.0f)));
}

}  // namespace

// A customer sent to each place in turn walks the real walk from the spawn point, stops in
// front of the gem and looks at it: the gem lies off the walk and within a small angle of
// where the customer faces, whatever leg the stop falls on.
TEST_F(GameSceneTest, ACustomerStopsInFrontOfEveryGemPlaceFacingItOffTheWalk) {
    Build();
    Step(2);
    const engine::Transform& set = GemManager::instance->_gemSet->transform();
    ASSERT_EQ(set.childCount(), 20);
    CustomerManager* manager = CustomerManager::instance;
    Customer* customer = manager->customer(0);
    for (int i = 0; i < 20; ++i) {
        const engine::Vec3 gem = set.GetChild(i)->position();
        EXPECT_GT(DistanceToWalk(gem), 1.2f) << "place " << i << " stands on the walk";
        for (int k = i + 1; k < 20; ++k)
            EXPECT_GT(glm::length(gem - set.GetChild(k)->position()), 0.65f) << i << ", " << k;

        customer->gameObject().SetActive(true);
        customer->transform().SetPosition(manager->_spawnPosition);
        customer->ActiveCustomer();
        customer->SetMyGemPos(gem);
        int frames = 0;
        while (customer->isMove() && customer->gameObject().activeSelf() && frames < 60 * 30) {
            customer->Move();
            ++frames;
        }
        ASSERT_TRUE(customer->gameObject().activeSelf()) << "place " << i << ": walked past";
        EXPECT_TRUE(customer->isPay()) << "place " << i;
        EXPECT_GT(frames, 30) << "place " << i << ": stopped at the spawn";
        const engine::Vec3 at = customer->transform().position();
        EXPECT_LT(glm::distance(at, gem), Customer::kLookDistance) << "place " << i;
        EXPECT_LT(DegreesBetween(customer->transform().forward(), gem - at), 30.0f)
            << "place " << i << " on leg " << customer->moveCount();
    }
}

// The gem button's view frames the whole display: with every place lit, each gem and its
// pedestal are on screen, between the HUD's top row and the banner, beside the HUD's side
// columns and outside the corner video box, on a 9:16 and a 9:19.5 phone.
TEST_F(GameSceneTest, TheGemViewShowsEveryLitPlaceOfTheDisplay) {
    engine::PlayerPrefs::SetInt("StageNumber", 20);
    engine::PlayerPrefs::SetInt("Guide", 1);
    for (int height : {1920, 2340}) {
        engine::Screen::height = height;
        Build();
        Step(3);
        GameManager::instance->OnOffGemCam();
        Seconds(1.5f);
        ASSERT_TRUE(GameManager::instance->_gemCam->activeSelf());
        const engine::Camera* cam = engine::Camera::main();
        const engine::Transform& set = GemManager::instance->_gemSet->transform();
        const float w = float(engine::Screen::width), h = float(height);
        // Canvas units are screen pixels here (a 1080-wide screen): the banner's height,
        // the top row of counters and the stage panel, the boost and round button columns.
        const float bannerTop = 1080.0f * 50.0f / 320.0f, hudBottom = h - 240.0f;
        const std::array<engine::Vec3, 4> ad = UIManager::instance->adHt->GetWorldCorners();
        for (int i = 0; i < 20; ++i) {
            engine::Transform* gem = set.GetChild(i)->GetChild(0);
            EXPECT_EQ(gem->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial,
                      ResourceManager::instance->GemMat)
                << "place " << i << " is not lit";
            for (engine::Vec3 p : {set.GetChild(i)->position(), gem->position()}) {
                const engine::Vec3 s = cam->WorldToScreenPoint(p);
                const bool inside = s.z > 0.0f && s.x > 20.0f && s.x < w - 20.0f &&
                                    s.y > bannerTop && s.y < hudBottom;
                const bool underColumn = (s.x < 200.0f || s.x > w - 180.0f) && s.y > h - 820.0f;
                const bool underAd =
                    s.x > ad[0].x && s.x < ad[2].x && s.y > ad[0].y && s.y < ad[2].y;
                EXPECT_TRUE(inside && !underColumn && !underAd)
                    << height << " place " << i << " at screen (" << s.x << ", " << s.y << ")";
            }
        }
    }
}

namespace {

struct Tappable {
    std::string name;
    std::array<engine::Vec3, 4> corners;  // screen pixels: lower left … lower right
};

// Every widget a tap would reach now: an active button or toggle whose own graphic catches
// taps.
std::vector<Tappable> TappableWidgets() {
    std::vector<Tappable> out;
    const engine::GameObject& canvas = UIManager::instance->gameObject();
    for (engine::Selectable* s : canvas.GetComponentsInChildren<engine::Selectable>()) {
        const auto* g = s->GetComponent<engine::Graphic>();
        if (!s->gameObject().activeInHierarchy() || !g || !g->raycastTarget) continue;
        out.push_back(
            {s->gameObject().name, s->GetComponent<engine::RectTransform>()->GetWorldCorners()});
    }
    return out;
}

bool Overlap(const Tappable& a, const Tappable& b) {
    return a.corners[0].x < b.corners[2].x && b.corners[0].x < a.corners[2].x &&
           a.corners[0].y < b.corners[2].y && b.corners[0].y < a.corners[2].y;
}

}  // namespace

// On a stage with the gem button shown, no two tappable widgets of the HUD overlap, neither
// alone nor with the speed-up offer open over it, on a 9:16 and a 9:19.5 phone.
TEST_F(GameSceneTest, NoTwoTappableWidgetsOfTheHudOverlap) {
    engine::PlayerPrefs::SetInt("StageNumber", 2);
    engine::PlayerPrefs::SetInt("Guide", 1);
    for (int height : {1920, 2340}) {
        engine::Screen::height = height;
        Build();
        Seconds(0.5f);
        ASSERT_TRUE(UIManager::instance->button(Buttons::GemButton)->gameObject().activeSelf());
        AddSpeed* offer = world->Find("AddSpeed")->GetComponent<AddSpeed>();
        for (bool offerShown : {false, true}) {
            offer->bg->SetActive(offerShown);
            offer->CloseBtn->gameObject().SetActive(offerShown);
            Step();
            const std::vector<Tappable> widgets = TappableWidgets();
            EXPECT_GE(widgets.size(), offerShown ? 8u : 6u);
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                for (std::size_t k = i + 1; k < widgets.size(); ++k)
                    EXPECT_FALSE(Overlap(widgets[i], widgets[k]))
                        << height << (offerShown ? " with the offer: " : ": ") << widgets[i].name
                        << " and " << widgets[k].name;
            }
        }
    }
}

// A zone takes the miner once it stands on the zone's pad, and never while it only stands
// beside it: the upgrade panel opens on the pad, not next to it, and so does the hat shop.
TEST_F(GameSceneTest, AZoneTakesTheMinerOnItsPadAndNotBesideIt) {
    engine::PlayerPrefs::SetInt("Guide", 1);
    Build();
    Step(3);
    auto* agent = miner->GetComponent<engine::NavMeshAgent>();
    const engine::Vec3 away(0.0f, 0.0f, -3.0f);
    struct Zone {
        const char* name;
        float half;  // of the pad's side
        std::function<bool()> taken;
    };
    const Zone zones[] = {
        {"UpgradeZone", 1.2f,
         [] { return UIManager::instance->_upgradeSet->gameObject().activeSelf(); }},
        {"HatShop", 1.0f,
         [] {
             return UIManager::instance->image(Images::HatShopPopup)->gameObject().activeSelf();
         }},
    };
    for (const Zone& zone : zones) {
        const engine::Vec3 pad = world->Find(zone.name)->transform().position();
        const float half = zone.half;
        for (engine::Vec3 dir : {engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, 0),
                                 engine::Vec3(0, 0, 1), engine::Vec3(0, 0, -1)}) {
            for (float along : {0.0f, half - 0.4f, half + 0.3f}) {
                ASSERT_TRUE(agent->Warp(away));
                Step(3);
                ASSERT_FALSE(zone.taken()) << zone.name;
                if (!agent->Warp(pad + dir * along)) continue;  // blocked ground
                Step(3);
                EXPECT_EQ(zone.taken(), along < half)
                    << zone.name << " with the miner " << along << " from the pad's centre";
            }
        }
    }
}

// The follow view keeps the base area's zones clear of the ads: a miner standing anywhere on
// the sell zone or the upgrade pad (as it steps on) sees the whole zone, and from the
// middle of the sell zone the money pile too, above the banner and outside the corner
// video box, on a 9:16 and a 9:19.5 phone.
TEST_F(GameSceneTest, TheFollowViewKeepsTheZonesClearOfTheBannerAndTheCornerBox) {
    engine::PlayerPrefs::SetInt("Guide", 1);
    for (int height : {1920, 2340}) {
        engine::Screen::height = height;
        Build();
        Step(3);
        // Only the follow view is measured: the pad's own view stays off.
        world->Find("UpgradeZone")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        auto* agent = miner->GetComponent<engine::NavMeshAgent>();
        const float w = float(engine::Screen::width), h = float(height);
        const float bannerTop = std::min(w * 50.0f / 320.0f, h / 8.0f);
        const std::array<engine::Vec3, 4> ad = UIManager::instance->adHt->GetWorldCorners();
        auto corners = [](engine::Vec3 c, float sx, float sz) {
            std::vector<engine::Vec3> out;
            for (float dx : {-0.5f, 0.5f})
                for (float dz : {-0.5f, 0.5f})
                    out.push_back(c + engine::Vec3(dx * sx, 0.0f, dz * sz));
            return out;
        };
        for (const char* name : {"SellZone", "UpgradeZone"}) {
            const engine::Vec3 pad = world->Find(name)->transform().position();
            const std::vector<engine::Vec3> padCorners = corners(pad, 2.4f, 2.4f);
            for (engine::Vec3 step :
                 {engine::Vec3(0.0f), engine::Vec3(0.9f, 0, 0), engine::Vec3(-0.9f, 0, 0),
                  engine::Vec3(0, 0, 0.9f), engine::Vec3(0, 0, -0.9f)}) {
                ASSERT_TRUE(agent->Warp(pad + step));
                Step(60);
                std::vector<engine::Vec3> shown = padCorners;
                shown.push_back(MinerPos());
                shown.push_back(MinerPos() + engine::Vec3(0.0f, 1.8f, 0.0f));
                if (std::string(name) == "SellZone" && step == engine::Vec3(0.0f)) {
                    for (engine::Vec3 c : corners(engine::Vec3(-1.6f, 0.0f, -5.5f), 1.4f, 1.6f))
                        shown.push_back(c);
                }
                const engine::Camera* cam = engine::Camera::main();
                for (engine::Vec3 p : shown) {
                    const engine::Vec3 s = cam->WorldToScreenPoint(p);
                    const bool onScreen = s.z > 0.0f && s.x > 0.0f && s.x < w && s.y < h;
                    const bool underAd =
                        s.x > ad[0].x && s.x < ad[2].x && s.y > ad[0].y && s.y < ad[2].y;
                    EXPECT_TRUE(onScreen && s.y > bannerTop && !underAd)
                        << height << " " << name << " miner at (" << MinerPos().x << ", "
                        << MinerPos().z << "): (" << p.x << ", " << p.z << ") at screen (" << s.x
                        << ", " << s.y << ")";
                }
            }
        }
    }
}

// A full bag's markers stay readable over a tall stack: the MAX label and the sell arrow
// float above the top piece, and the label shows above the stack on the screen.
TEST_F(GameSceneTest, TheFullBagLabelAndTheSellArrowFloatOverATallStack) {
    Build();
    Step(3);
    for (int k = 0; k < 24; ++k) {
        MinePiece* piece = ItemController::instance->GetPiece();
        ASSERT_NE(piece, nullptr);
        piece->gameObject().SetActive(true);
        PlayerController::instance->SetMineInBag(piece->gameObject());
    }
    Player* player = miner->GetComponent<Player>();
    player->MaxBag();
    Seconds(0.6f);
    float top = 0.0f;
    for (engine::Transform* piece : Player::BagTransform->children())
        top = std::max(top, piece->position().y);
    ASSERT_GT(top, 2.5f) << "the stack is tall";
    EXPECT_GT(player->maxText()->position().y, top + 0.3f);
    EXPECT_GT(player->sellArrow()->position().y, top);
    const engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 label = cam->WorldToScreenPoint(player->maxText()->position());
    engine::Vec3 topPiece = Player::BagTransform->position();
    topPiece.y = top;
    const engine::Vec3 stackTop = cam->WorldToScreenPoint(topPiece);
    EXPECT_GT(label.y, stackTop.y);
}

// The walk between the zones is clear: from the upgrade pad the miner walks straight to
// the sell zone and on into the field without being held or pushed off its line.
TEST_F(GameSceneTest, TheWalkFromThePadPastTheSellZoneIntoTheFieldIsStraight) {
    engine::PlayerPrefs::SetInt("Guide", 1);
    Build();
    Step(3);
    auto* agent = miner->GetComponent<engine::NavMeshAgent>();
    const engine::Vec3 pad = world->Find("UpgradeZone")->transform().position();
    const engine::Vec3 sell = world->Find("SellZone")->transform().position();
    const engine::Vec3 field(sell.x, 0.0f, 0.4f);  // over the start line, before the veins
    // Just off the pad's far side, where its panel (which would take the drag) is closed.
    ASSERT_TRUE(agent->Warp(pad + engine::Vec3(0.0f, 0.0f, 1.3f)));
    Step(3);
    for (engine::Vec3 to : {sell, field}) {
        const engine::Vec3 from = MinerPos();
        float off = 0.0f;
        watch = [&] {
            const engine::Vec2 a(from.x, from.z), b(to.x, to.z), q(MinerPos().x, MinerPos().z);
            const engine::Vec2 ab = b - a;
            const float t = glm::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            off = std::max(off, glm::length(q - (a + t * ab)));
        };
        const float distance = glm::length(to - from);
        EXPECT_TRUE(DragTo(to, 0.3f, int(distance / 3.0f * 60.0f * 1.5f) + 30))
            << "from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z
            << "): held at (" << MinerPos().x << ", " << MinerPos().z << ")";
        watch = nullptr;
        EXPECT_LT(off, 0.3f) << "pushed off the line to (" << to.x << ", " << to.z << ")";
    }
}

// Standing next to a vein mines it: a miner stopping with a hand's breadth between its body
// and the vein's crystals, on an open side, swings at that vein; one standing a step further
// off does not.
TEST_F(GameSceneTest, AMinerStoppingBesideAVeinMinesItAndOneAStepAwayDoesNot) {
    Build();
    Step(3);
    auto* agent = miner->GetComponent<engine::NavMeshAgent>();
    Player* player = miner->GetComponent<Player>();
    const std::vector<MineSet*> veins = StageVeins(*world);
    ASSERT_FALSE(veins.empty());
    auto Flat = [](engine::Vec3 d) { return glm::length(engine::Vec2(d.x, d.z)); };
    auto swingsAt = [player](const MineSet* vein) {
        for (const auto& go : player->mineList())
            if (go.get() == &vein->gameObject()) return true;
        return false;
    };
    int tried = 0, away = 0;
    for (MineSet* vein : veins) {
        const engine::Vec3 at = vein->transform().position();
        for (engine::Vec3 dir : {engine::Vec3(1, 0, 0), engine::Vec3(-1, 0, 0),
                                 engine::Vec3(0, 0, 1), engine::Vec3(0, 0, -1)}) {
            // Body radius 0.3; the crystals reach 0.65 from the vein's middle.
            const engine::Vec3 beside = at + dir * (0.65f + 0.3f + 0.15f);
            const engine::Vec3 farther = at + dir * (0.65f + 0.3f + 0.9f);
            if (!agent->Warp(beside) || Flat(MinerPos() - beside) > 0.05f) continue;
            player->StopMove();
            EXPECT_TRUE(swingsAt(vein)) << "beside the vein at (" << at.x << ", " << at.z << ")";
            ++tried;
            if (!agent->Warp(farther) || Flat(MinerPos() - farther) > 0.05f) continue;
            player->StopMove();
            EXPECT_FALSE(swingsAt(vein))
                << "a step from the vein at (" << at.x << ", " << at.z << ")";
            ++away;
        }
        if (tried >= 40) break;
    }
    EXPECT_GE(tried, 20);
    EXPECT_GE(away, 2);
}
