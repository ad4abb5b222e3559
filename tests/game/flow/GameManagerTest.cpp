#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/DataManager.h"
#include "support/TempStore.h"

using engine::PlayerPrefs;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GameManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        world_.reset();
        engine::Log::SetStderr(true);
    }

    // A scene of the data manager (loading the store as it is now) and the game manager,
    // every hook writing its name to `calls_`. Not started yet.
    GameManager& Build() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        calls_.clear();
        dm_ = world_->CreateGameObject("DataManager")->AddComponent<DataManager>();
        gm_ = world_->CreateGameObject("GameManager")->AddComponent<GameManager>();
        auto record = [this](const std::string& name) {
            return [this, name] { calls_.push_back(name); };
        };
        dm_->hooks.openMovingWalk = record("openMovingWalk");
        auto& h = gm_->hooks;
        h.spawnStage = [this] {
            calls_.push_back("spawnStage color " + std::to_string(gm_->MineColorNum()));
        };
        h.openMovingWalk = record("openMovingWalk");
        h.powerLevelUp = [this] {
            calls_.push_back("powerLevelUp at " + std::to_string(dm_->PlayerDatas.PowerSkill));
        };
        h.bagLevelUp = [this] {
            calls_.push_back("bagLevelUp at " + std::to_string(dm_->PlayerDatas.BagSkill));
        };
        h.playerClearMove = [this] {
            calls_.push_back("playerClearMove color " + std::to_string(gm_->MineColorNum()));
        };
        h.setTouchStop = [this](bool on) { calls_.push_back(on ? "touchStop" : "touchGo"); };
        h.isAllCorrect = [this] { return bonesPlaced_; };
        h.endingGemSetting = record("endingGemSetting");
        h.linkEndBridge = record("linkEndBridge");
        h.endingMineSetMove = record("endingMineSetMove");
        h.resetReward = record("resetReward");
        h.saveBoneStageEnd = [this] {
            calls_.push_back("saveBoneStageEnd stage " + std::to_string(dm_->StageNum()));
        };
        h.resetMinePiece = [this] {
            calls_.push_back("resetMinePiece stage " + std::to_string(dm_->StageNum()));
        };
        h.setProgress = [this](float fill) { progress_.push_back(fill); };
        h.resetUI = [this] {
            calls_.push_back("resetUI stage " + std::to_string(dm_->StageNum()));
        };
        h.refreshMoney = record("refreshMoney");
        h.refreshUpgradeUI = record("refreshUpgradeUI");
        h.playUpgradeSound = record("playUpgradeSound");
        h.showUpgradeEffect = record("showUpgradeEffect");
        h.addMd = [this](const std::string& n, const std::string& k, const std::string& v) {
            calls_.push_back("md " + n + " " + k + " " + v);
        };
        return *gm_;
    }
    // Builds, starts, and prices a stage of `veins` regular veins.
    GameManager& Stage(int veins) {
        Build();
        world_->Step(kFrame);
        gm_->TotalMineSetCount = veins;
        dm_->InitDatas();
        calls_.clear();
        return *gm_;
    }
    engine::GameObject* Camera(const char* name, bool on) {
        auto* cam = world_->CreateGameObject(name);
        cam->SetActive(on);
        return cam;
    }
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i) {
            world_->Step(kFrame);
        }
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls_)
            n += c == call;
        return n;
    }
    std::string LastLine() const {
        return engine::Log::Lines().empty() ? "" : engine::Log::Lines().back().text;
    }

    TempStore store_;
    std::unique_ptr<engine::World> world_;
    DataManager* dm_ = nullptr;
    GameManager* gm_ = nullptr;
    std::vector<std::string> calls_;
    std::vector<float> progress_;
    bool bonesPlaced_ = true;
};

TEST_F(GameManagerTest, StartsTheSavedStageWithItsColourAndWalkway) {
    PlayerPrefs::SetInt("StageNumber", 7);
    PlayerPrefs::SetInt("MovingSkill", 3);
    engine::Time::targetFrameRate = 30;
    GameManager& gm = Build();
    EXPECT_EQ(GameManager::instance, &gm);
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_TRUE(calls_.empty());  // nothing before the first frame starts the components
    world_->Step(kFrame);
    // The colour is known before the stage's blocks are made.
    EXPECT_EQ(calls_, (std::vector<std::string>{"spawnStage color 2", "openMovingWalk",
                                                "openMovingWalk", "openMovingWalk"}));
    world_.reset();
    EXPECT_EQ(GameManager::instance, nullptr);
}

TEST_F(GameManagerTest, TheStageSizePricesUpgradesAndOre) {
    Stage(20);
    // A stage of 20 regular veins: a = 20/43 in single precision.
    const double a = 20.0f / 43.0f;
    EXPECT_EQ(dm_->GetSkillCost(0), 33.0 * a * a);
    EXPECT_EQ(dm_->MinePrices[0], 33.0 * a * static_cast<double>(0.1f));
}

TEST_F(GameManagerTest, AnUpgradeIsBoughtPaidAndSavedBeforeTheAvatarGrows) {
    struct Case {
        int index;
        bool isRV;
        double gold;
        bool bought;
        const char* line;
        const char* avatarCall;  // "" for none
    };
    // Level 0 of every upgrade costs 33 on a 43-vein stage.
    const Case cases[] = {
        {0, false, 40.0, true, "index:0 isRV:False", "powerLevelUp at 1"},
        {0, false, 32.0, false, "index:0 isRV:False", ""},
        {0, true, 0.0, true, "index:0 isRV:True", "powerLevelUp at 1"},
        {1, false, 33.0, true, "index:1 isRV:False", "bagLevelUp at 1"},
        {1, false, 32.99, false, "index:1 isRV:False", ""},
        {1, true, 0.0, true, "index:1 isRV:True", "bagLevelUp at 1"},
        {2, false, 33.0, true, "index:2 isRV:False", ""},
        {2, false, 1.0, false, "index:2 isRV:False", ""},
        {2, true, 0.0, true, "index:2 isRV:True", ""},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Stage(43);
        SCOPED_TRACE(c.line + std::string(c.bought ? " bought" : " refused"));
        dm_->Gold = c.gold;
        engine::Log::ClearLines();
        gm_->UpgradeSkill(c.index, c.isRV);
        ASSERT_FALSE(engine::Log::Lines().empty());
        EXPECT_EQ(engine::Log::Lines().front().text, c.line);

        const int levels[] = {dm_->PlayerDatas.PowerSkill, dm_->PlayerDatas.BagSkill,
                              dm_->PlayerDatas.MovingSkill};
        EXPECT_EQ(levels[c.index], c.bought ? 1 : 0);
        const double paid = c.bought && !c.isRV ? 33.0 : 0.0;
        EXPECT_EQ(dm_->Gold, c.gold - paid);
        std::vector<std::string> expected;
        if (c.bought) {
            if (c.index == 2) expected.push_back("openMovingWalk");
            if (*c.avatarCall) expected.push_back(c.avatarCall);
            for (const char* call :
                 {"playUpgradeSound", "showUpgradeEffect", "refreshMoney", "refreshUpgradeUI"}) {
                expected.push_back(call);
            }
        }
        EXPECT_EQ(calls_, expected);

        world_.reset();
        store_.Reopen();
        const char* keys[] = {"PowerSkill", "BagSkill", "MovingSkill"};
        EXPECT_EQ(PlayerPrefs::GetInt(keys[c.index]), c.bought ? 1 : 0);
    }
}

TEST_F(GameManagerTest, TheWayToTheEndOpensOncePerStage) {
    struct Step {
        enum Kind { Mine, PlaceBones } kind;
        bool opens;   // OpenNextBridge runs at this step
        float shown;  // the progress bar afterwards (Mine steps only)
    };
    struct Path {
        const char* name;
        bool bonesFirst;
        std::vector<Step> steps;
    };
    // Twenty regular veins: the 17th mined is 85 %. Once the way is open the bar is full.
    auto mines = [](int from, int to, bool open) {
        std::vector<Step> steps;
        for (int i = from; i <= to; ++i)
            steps.push_back({Step::Mine, false, open ? 1.0f : i / 20.0f});
        return steps;
    };
    auto join = [](std::vector<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Path paths[] = {
        {"bones first", true,
         join({mines(1, 16, false),
               {{Step::Mine, true, 1.0f}},
               mines(18, 20, true),
               // The ending vein takes the ratio above 1: still full, no second opening.
               {{Step::Mine, false, 1.0f}}})},
        {"bones last, after every vein", false,
         join({mines(1, 20, false), {{Step::PlaceBones, true, 0.0f}}})},
        {"bones last, before every vein", false,
         join({mines(1, 18, false),
               {{Step::PlaceBones, false, 0.0f}},
               {{Step::Mine, true, 1.0f}},
               mines(20, 21, true)})},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        bonesPlaced_ = path.bonesFirst;
        GameManager& gm = Stage(20);
        for (std::size_t i = 0; i < path.steps.size(); ++i) {
            const Step& step = path.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i + 1);
            calls_.clear();
            progress_.clear();
            if (step.kind == Step::Mine) {
                gm.ClearMineSet();
                ASSERT_EQ(progress_.size(), 1u);
                EXPECT_EQ(progress_[0], step.shown);
            } else {
                bonesPlaced_ = true;
                gm.BoneCamOffDelay(true);
                Seconds(1.1f);
                EXPECT_EQ(Count("endingGemSetting"), 0) << "before the 1.2 s wait";
                Seconds(0.2f);
                EXPECT_EQ(Count("touchGo"), 1);
            }
            const std::vector<std::string> opening = {"endingGemSetting", "linkEndBridge",
                                                      "endingMineSetMove"};
            const std::vector<std::string> opened(
                calls_.begin(), calls_.begin() + std::min<std::ptrdiff_t>(std::ssize(calls_), 3));
            if (step.opens) {
                EXPECT_EQ(opened, opening);
            } else {
                EXPECT_EQ(Count("endingGemSetting"), 0);
            }
        }
        EXPECT_TRUE(gm.isClear());
    }
}

TEST_F(GameManagerTest, AStageIsClearedSavedAndAdvancedInOrder) {
    PlayerPrefs::SetInt("StageNumber", 4);
    PlayerPrefs::SetString("MineActive", "3,0,7");
    GameManager& gm = Stage(20);
    auto* gemCam = Camera("GemCam", true);
    auto* endingCam = Camera("EndingCam", false);
    gm._gemCam = gemCam;
    gm._endingCam = endingCam;
    gm._movingWalkMat = std::make_shared<engine::Material>();
    gm.FirstOnMovingWalk();
    Seconds(0.5f);
    ASSERT_TRUE(gm.IsMovingWalkScrolling());
    for (int i = 0; i < 17; ++i)
        gm.ClearMineSet();
    ASSERT_TRUE(gm.isClear());
    calls_.clear();

    gm.StageClear();
    // The bone progress is written before the stage-end save, whose flush takes it along.
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"md self_game map_finish 4", "resetReward",
                                        "resetMinePiece stage 4", "saveBoneStageEnd stage 4",
                                        "resetUI stage 5", "playerClearMove color 0"}));
    EXPECT_EQ(gm.TotalMineSetCount, 0);
    EXPECT_EQ(gm.CurrentMineSetCount, 0);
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
    EXPECT_EQ(PlayerPrefs::GetString("MineActive", "missing"), "");

    // The next stage opens its own way again.
    GameManager& next = Stage(20);
    for (int i = 0; i < 17; ++i)
        next.ClearMineSet();
    EXPECT_EQ(Count("endingGemSetting"), 1);
}

TEST_F(GameManagerTest, TheWalkwayScrollStopsAndRewindsWithTheStage) {
    GameManager& gm = Stage(20);
    auto material = std::make_shared<engine::Material>();
    gm._movingWalkMat = material;
    gm.SetMovingWalkDir(false);
    Seconds(1.5f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 0.5f, 0.02f);
    gm.SetMovingWalkDir(true);  // turns back from where it is
    Seconds(3.0f);
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, -0.5f, 0.02f);
    EXPECT_TRUE(gm.IsMovingWalkScrolling());
    gm.StageReset();
    EXPECT_FALSE(gm.IsMovingWalkScrolling());
    Seconds(0.5f);
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), engine::Vec2(0.0f));
}

TEST_F(GameManagerTest, CamerasSwitchOnCall) {
    GameManager& gm = Stage(20);
    auto* gemCam = Camera("GemCam", false);
    auto* firstUpgradeCam = Camera("FirstUpgradeCam", false);
    auto* bridgeCam = Camera("BridgeCam", false);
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
    Seconds(1.4f);
    EXPECT_TRUE(firstUpgradeCam->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(firstUpgradeCam->activeSelf());

    gm.OnOffBridgeCam(true, 42.0f);
    EXPECT_TRUE(bridgeCam->activeSelf());
    EXPECT_EQ(bridgeCam->transform().position(), engine::Vec3(1.0f, 2.0f, 42.0f));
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
    world_->Destroy(&second->gameObject());
    world_->Step(kFrame);  // one went already
    gm.ResetAI();
    EXPECT_TRUE(gm.aiList().empty());
    EXPECT_TRUE(first->gameObject().destroyed());
    world_->Step(kFrame);
    EXPECT_EQ(world_->Find("AIPlayer"), nullptr);
}

TEST_F(GameManagerTest, InitDatasReadsTheVeinCountOfTheGameManager) {
    Build();
    world_->Step(kFrame);
    gm_->TotalMineSetCount = 43;
    dm_->InitDatas();
    EXPECT_EQ(dm_->GetSkillCost(0), 33.0);
}

}  // namespace
