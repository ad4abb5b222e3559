/*
 * Drives GameManager through two fixtures: a small world holding the data and game managers, and
 * the whole game scene. Values are put into PlayerPrefs before Build, because the managers load
 * their state from the store as the scene is made or started. Stage then steps one frame, sets the
 * vein count and has DataManager rebuild its price tables from it. Tests about saving destroy the
 * world and reopen the store before reading, so they see what was written out rather than what a
 * live manager still holds.
 */
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/DataManager.h"
#include "game/economy/Extensions.h"
#include "game/player/Mine.h"
#include "game/player/MineSet.h"
#include "game/player/MovingWalk.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/ui/StageClearBanner.h"
#include "game/ui/UIManager.h"
#include "support/ManagersWorld.h"
#include "tests/game/scene/GameSceneFixture.h"

using engine::PlayerPrefs;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GameManagerTest : public testsupport::ManagersTest {
protected:
    // A scene of the data manager (loading the store as it is now) and the game manager. Not
    // started yet.
    GameManager& Build() {
        NewWorld();
        return *gm_;
    }
    // Builds, starts, and prices a stage of `veins` regular veins.
    GameManager& Stage(int veins) {
        Build();
        world_->Step(kFrame);
        // The order matters: the step runs the managers' start first, then the count is set, and
        // InitDatas comes last because it derives its prices from this count.
        gm_->TotalMineSetCount = veins;
        dm_->InitDatas();
        return *gm_;
    }
    // Makes a bare object with a chosen active state, so a test can begin from the opposite of the
    // state it expects.
    engine::GameObject* Camera(const char* name, bool on) {
        auto* cam = world_->CreateGameObject(name);
        cam->SetActive(on);
        return cam;
    }
    std::string LastLine() const {
        return std::string(engine::Log::Lines().empty() ? "" : engine::Log::Lines().back().text);
    }
};

TEST_F(GameManagerTest, StartsTheSavedStageWithItsColourAndWalkway) {
    PlayerPrefs::SetInt("StageNumber", 7);
    PlayerPrefs::SetInt("MovingSkill", 3);
    // Starts from a value other than 60, so the check below proves that building the scene set the
    // rate. That check runs before the first step, so the rate may not wait for the start.
    engine::Time::targetFrameRate = 30;
    GameManager& gm = Build();
    EXPECT_EQ(GameManager::instance, &gm);
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    world_->Step(kFrame);
    EXPECT_EQ(gm.MineColorNum(), 2);
    // Destroying the world must clear the static pointer, or the next test would find an instance
    // that no longer exists.
    world_.reset();
    EXPECT_EQ(GameManager::instance, nullptr);
}

TEST_F(GameManagerTest, TheStageSizePricesUpgradesAndOre) {
    Stage(20);
    // A stage of 20 regular veins: a = 20/43 in single precision.
    const double a = 20.0f / 43.0f;
    // With a about 0.4651, the first upgrade costs 33 * a * a, about 7.139, and the first ore
    // price is 33 * a * 0.1, about 1.535. The comparison is exact, so a must be divided in float
    // and 0.1f widened from float; double literals would give slightly different results.
    EXPECT_EQ(dm_->GetSkillCost(0), 33.0 * a * a);
    EXPECT_EQ(dm_->MinePrices[0], 33.0 * a * static_cast<double>(0.1f));
}

TEST_F(GameManagerTest, AStageIsClearedSavedAndAdvancedInOrder) {
    PlayerPrefs::SetInt("StageNumber", 4);
    PlayerPrefs::SetString("MineActive", "3,0,7");
    GameManager& gm = Stage(20);
    // The two cameras start in opposite states, so StageClear has to switch both for the later
    // checks to pass.
    auto* gemCam = Camera("GemCam", true);
    auto* endingCam = Camera("EndingCam", false);
    gm._gemCam = gemCam;
    gm._endingCam = endingCam;
    gm._movingWalkMat = std::make_shared<engine::Material>();
    gm.FirstOnMovingWalk();
    // Lets the texture move away from zero first; otherwise the rewind checked after StageClear
    // would hold without any work.
    Seconds(0.5f);
    ASSERT_TRUE(gm.IsMovingWalkScrolling());
    // Seventeen cleared veins of 20 are enough for isClear. The test does not pin down the
    // smallest number that is.
    for (int i = 0; i < 17; ++i)
        gm.ClearMineSet();
    ASSERT_TRUE(gm.isClear());

    gm.StageClear();
    EXPECT_EQ(gm.TotalMineSetCount, 0);
    EXPECT_EQ(gm.CurrentMineSetCount, 0);
    // Both counts are now zero, and a stage with zero of zero veins must not count as clear.
    EXPECT_FALSE(gm.isClear());
    EXPECT_FALSE(gm.IsMovingWalkScrolling());
    EXPECT_EQ(gm._movingWalkMat->GetTextureOffset("_MainTex"), engine::Vec2(0.0f));
    EXPECT_FALSE(gemCam->activeSelf());
    EXPECT_TRUE(endingCam->activeSelf());
    gm.OnMainCam(nullptr);
    EXPECT_FALSE(endingCam->activeSelf());

    world_.reset();
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("StageNumber"), 5);
    // The default differs from the expected text, so a missing key would fail here instead of
    // passing as a cleared list.
    EXPECT_EQ(PlayerPrefs::GetString("MineActive", "missing"), "");

    // The next stage opens its own way again.
    GameManager& next = Stage(20);
    for (int i = 0; i < 17; ++i)
        next.ClearMineSet();
    EXPECT_TRUE(next.isClear());
}

TEST_F(GameManagerTest, TheWalkwayScrollStopsAndRewindsWithTheStage) {
    GameManager& gm = Stage(20);
    auto material = std::make_shared<engine::Material>();
    gm._movingWalkMat = material;
    gm.SetMovingWalkDir(false);
    // The offset climbs by a third per second: 1.5 s gives 0.5. After the turn, 3 s take off 1.0,
    // from 0.5 down to -0.5. One frame moves it by about 0.006, well inside the tolerance of 0.02.
    Seconds(1.5f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 0.5f, 0.02f);
    gm.SetMovingWalkDir(true);  // turns back from where it is
    Seconds(3.0f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, -0.5f, 0.02f);
    EXPECT_TRUE(gm.IsMovingWalkScrolling());
    gm.StageReset();
    EXPECT_FALSE(gm.IsMovingWalkScrolling());
    // Waits before reading the offset, so a scroll that was still running after the reset would
    // show up as a value other than zero.
    Seconds(0.5f);
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), engine::Vec2(0.0f));
}

TEST_F(GameManagerTest, CamerasSwitchOnCall) {
    GameManager& gm = Stage(20);
    auto* gemCam = Camera("GemCam", false);
    auto* firstUpgradeCam = Camera("FirstUpgradeCam", false);
    auto* bridgeCam = Camera("BridgeCam", false);
    // Three different coordinates show that the bridge camera call replaces z and leaves x and y
    // alone.
    bridgeCam->transform().SetPosition({1.0f, 2.0f, 3.0f});
    gm._gemCam = gemCam;
    gm._firstUpgradeCam = firstUpgradeCam;
    gm._bridgeCam = bridgeCam;

    gm.OnOffGemCam();
    EXPECT_TRUE(gemCam->activeSelf());
    gm.OnOffGemCam();
    EXPECT_FALSE(gemCam->activeSelf());

    gm.OnOffFirstUpgradeCam();
    EXPECT_TRUE(firstUpgradeCam->activeSelf());
    // This camera goes off by itself: still on after 1.4 s, off by 1.6 s. The test needs simulated
    // time to pass, not a second call.
    Seconds(1.4f);
    EXPECT_TRUE(firstUpgradeCam->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(firstUpgradeCam->activeSelf());

    gm.OnOffBridgeCam(true, 42.0f);
    EXPECT_TRUE(bridgeCam->activeSelf());
    EXPECT_EQ(bridgeCam->transform().position(), engine::Vec3(1.0f, 2.0f, 42.0f));
    // Without a z argument the camera keeps its last position, so z stays at 42.
    gm.OnOffBridgeCam(false);
    EXPECT_FALSE(bridgeCam->activeSelf());
    EXPECT_EQ(bridgeCam->transform().position().z, 42.0f);
}

TEST_F(GameManagerTest, ResetAIDestroysEveryMinerOfTheStage) {
    GameManager& gm = Stage(20);
    auto* first = world_->CreateGameObject("AIPlayer")->AddComponent<engine::Component>();
    auto* second = world_->CreateGameObject("AIPlayer")->AddComponent<engine::Component>();
    gm.AddAIPlayer(first);
    gm.AddAIPlayer(second);
    // One registered miner is gone before ResetAI runs, so the reset must cope with an entry whose
    // object no longer exists.
    world_->Destroy(&second->gameObject());
    world_->Step(kFrame);  // one went already
    gm.ResetAI();
    EXPECT_TRUE(gm.aiList().empty());
    // The object is marked as destroyed right after the call, while the search by name is made
    // after a further step.
    EXPECT_TRUE(first->gameObject().destroyed());
    world_->Step(kFrame);
    EXPECT_EQ(world_->Find("AIPlayer"), nullptr);
}

TEST_F(GameManagerTest, InitDatasReadsTheVeinCountOfTheGameManager) {
    Build();
    world_->Step(kFrame);
    gm_->TotalMineSetCount = 43;
    dm_->InitDatas();
    // With 43 veins the ratio 43/43 is 1, so the price is the bare factor 33.
    EXPECT_EQ(dm_->GetSkillCost(0), 33.0);
}

// The parts the game manager drives, in the whole scene.
class GameManagerSceneTest : public GameSceneTest {
protected:
    // The reference belongs to the current scene; fetch it again after each Build.
    static Player& Avatar() { return *PlayerController::instance->_player.get(); }
    // Looks for one key and value pair in the recorded events with this id, skipping those without
    // a map. The cast relies on the recording SDK being the one installed.
    bool HasEvent(const std::string& id, const std::string& key, const std::string& value) const {
        const auto& sdk = static_cast<Nuvo::RecordingSdk&>(Nuvo::Sdk::Get());
        for (const auto& e : sdk.events) {
            if (e.id != id || !e.hasMap) continue;
            for (const auto& [k, v] : e.map.items())
                if (k == key && v == value) return true;
        }
        return false;
    }
};

TEST_F(GameManagerSceneTest, TheSavedStageSpawnsInItsColourWithItsWalkway) {
    PlayerPrefs::SetInt("StageNumber", 7);
    PlayerPrefs::SetInt("MovingSkill", 3);
    PlayerPrefs::SetInt("Guide", 1);
    Build();
    Step();
    EXPECT_EQ(GameManager::instance->MineColorNum(), 2);
    EXPECT_EQ(MovingWalk::instance->movingCount(), 3);
    // The colour was known before the stage's blocks were made.
    const auto& colours = ResourceManager::instance->MineMatsList[2];
    int blocks = 0;
    engine::GameObject* ending = world->Find("EndingSet");
    ASSERT_NE(ending, nullptr);
    // The veins are siblings of the ending vein, so the walk goes through its parent; children
    // without a MineSet are passed over.
    for (engine::Transform* vein : ending->transform().parent()->children()) {
        const auto* set = vein->gameObject().GetComponent<MineSet>();
        if (!set) continue;
        for (const Mine* m : set->mines()) {
            const auto* look = m->GetComponent<engine::MeshRenderer>();
            EXPECT_EQ(look->sharedMaterial, colours[static_cast<std::size_t>(m->Level())]);
            ++blocks;
        }
    }
    // Without this check the test would pass even if the loop had met no block.
    EXPECT_GT(blocks, 0);
}

TEST_F(GameManagerSceneTest, AnUpgradeIsBoughtPaidAndSavedBeforeTheAvatarGrows) {
    struct Case {
        int index;
        bool isRV;
        double margin;  // gold beyond the price (below 0: short of it)
        bool bought;
        const char* line;
    };
    const Case cases[] = {
        {0, false, 7.0, true, "index:0 isRV:False"},
        {0, false, -1.0, false, "index:0 isRV:False"},
        {0, true, -1e9, true, "index:0 isRV:True"},
        {1, false, 0.0, true, "index:1 isRV:False"},
        {1, false, -0.01, false, "index:1 isRV:False"},
        {1, true, -1e9, true, "index:1 isRV:True"},
        {2, false, 0.0, true, "index:2 isRV:False"},
        {2, false, -1.0, false, "index:2 isRV:False"},
        {2, true, -1e9, true, "index:2 isRV:True"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store, so a level bought in an earlier row cannot raise
        // the price or the level here.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Guide", 1);
        PlayerPrefs::Save();
        Build();
        Step(2);
        SCOPED_TRACE(c.line + std::string(c.bought ? " bought" : " refused"));
        DataManager& dm = *DataManager::instance;
        const Player& avatar = Avatar();
        const double price = dm.GetSkillCost(c.index);
        // The margin of -1e9 is clamped to zero gold, which shows that an isRV upgrade goes
        // through with nothing to spend. A margin of 0.0 shows that exactly the price is enough.
        const double gold = std::max(0.0, price + c.margin);
        dm.Gold = gold;
        const int damage = avatar.damage();
        const int bag = avatar.bagMaxCount();
        const int segments = MovingWalk::instance->movingCount();
        engine::Log::ClearLines();
        GameManager::instance->UpgradeSkill(c.index, c.isRV);
        ASSERT_FALSE(engine::Log::Lines().empty());
        EXPECT_EQ(engine::Log::Lines().front().text, c.line);

        // Listed in the order of the skill index, as are the store keys further down.
        const int levels[] = {dm.PlayerDatas.PowerSkill, dm.PlayerDatas.BagSkill,
                              dm.PlayerDatas.MovingSkill};
        EXPECT_EQ(levels[c.index], c.bought ? 1 : 0);
        // A bought upgrade takes the price read before the call; a refused one or an isRV one
        // leaves the gold untouched.
        EXPECT_EQ(dm.Gold, gold - (c.bought && !c.isRV ? price : 0.0));
        // The avatar reads the saved level as it grows; the walkway gets its segment.
        EXPECT_EQ(avatar.damage() > damage, c.bought && c.index == 0);
        EXPECT_EQ(avatar.bagMaxCount() > bag, c.bought && c.index == 1);
        EXPECT_EQ(MovingWalk::instance->movingCount(), segments + (c.bought && c.index == 2));
        if (c.bought) {
            EXPECT_EQ(UIManager::instance->text(Texts::MoneyText)->text,
                      Extensions::ToCurrencyString(dm.Gold));
        }
        EXPECT_EQ(AudioManager::instance->Source(SoundCue::Upgrade)->isPlaying(), c.bought);

        world.reset();
        store.Reopen();
        const char* keys[] = {"PowerSkill", "BagSkill", "MovingSkill"};
        EXPECT_EQ(PlayerPrefs::GetInt(keys[c.index]), c.bought ? 1 : 0);
    }
}

TEST_F(GameManagerSceneTest, AStageClearSavesTheBonesWithTheNextStageAndStartsTheWalk) {
    PlayerPrefs::SetInt("StageNumber", 4);
    PlayerPrefs::SetString("BoneData", "1,1,1,0");  // case 0 complete
    PlayerPrefs::SetInt("Guide", 1);
    Build();
    Step(2);
    const engine::Vec3 from = MinerPos();
    GameManager::instance->StageClear();
    // The event carries the number of the stage just finished, 4, although the stored number moves
    // on to 5 and the label shows 6, one above the stored number.
    EXPECT_TRUE(HasEvent("self_game", "map_finish", "4"));
    EXPECT_EQ(UIManager::instance->text(Texts::StageText)->text, "6");
    EXPECT_EQ(GameManager::instance->MineColorNum(), 0);
    EXPECT_TRUE(StageClearBanner::instance->showing() ||
                StepUntil([] { return StageClearBanner::instance->showing(); }, 60))
        << "the banner of stage 6";
    EXPECT_NE(MinerPos(), from) << "the clear walk has begun";
    // The flush of the stage's end took the bone progress along: the next case begun.
    store.Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("StageNumber"), 5);
    // The first three fields go back to 0 and the last one, the case number, moves from 0 to 1.
    EXPECT_EQ(PlayerPrefs::GetString("BoneData"), "0,0,0,1");
}

}  // namespace
