// The end of a stage across the game manager and the collectibles: the way opens only with
// every bone in its case and 85 % of the veins mined, the ending gem goes onto the ending
// vein, and after the clear walk a new case is begun and the gem lands in place 0.
#include <gtest/gtest.h>

#include "CollectiblesFixture.h"
#include "engine/store/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

class StageEndTest : public CollectiblesTest {
protected:
    void Wire() {
        auto& h = gm_->hooks;
        h.isAllCorrect = [] { return BoneManager::instance->IsAllCorrect(); };
        h.endingGemSetting = [] { GemManager::instance->EndingGemSetting(); };
        h.linkEndBridge = [this] { Record("linkEndBridge"); };
        h.endingMineSetMove = [this] { Record("endingMineSetMove"); };
        h.playerClearMove = [this] { Record("playerClearMove"); };
        h.setProgress = [this](float fill) { progress_ = fill; };
        endingVein_ = world_->CreateGameObject("EndingTopBlock");
        endingVein_->transform().SetPosition({0.0f, 2.0f, 30.0f});
        endingGem_->hooks.setEndingGem = [this](EndingGem& gem) {
            gem.transform().SetParent(&endingVein_->transform(), false);
            gem.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
            gem.transform().SetLocalScale(engine::Vec3(1.0f));
            gem.gameObject().SetActive(true);
            gem.StartGemRotation();
        };
    }

    engine::GameObject* endingVein_ = nullptr;
    float progress_ = -1.0f;
};

TEST_F(StageEndTest, AFreshStageZeroEndsWithACompleteCaseAndTheFirstGemInPlace) {
    Build();
    Wire();
    std::vector<engine::GameObject*> covers;
    for (int i = 0; i < 3; ++i) {
        covers.push_back(Cover("Block" + std::to_string(i)));
        AddBone(i, {static_cast<float>(i) * 2.0f, 0.0f, 6.0f}, {covers.back()});
    }
    gm_->TotalMineSetCount = 10;
    Frames(2);
    dm_->InitDatas();

    // Nine of ten veins mined, the bones still buried: the way stays shut.
    for (int i = 0; i < 9; ++i)
        gm_->ClearMineSet();
    EXPECT_FLOAT_EQ(progress_, 0.9f);
    EXPECT_EQ(Count("linkEndBridge"), 0);

    // The bones go into case 0; the last one ends the case view without opening the way,
    // since one regular vein is left.
    for (int i = 0; i < 3; ++i) {
        covers[static_cast<std::size_t>(i)]->SetActive(false);
        bm_->GetBone();
        Seconds(5.0f);
    }
    EXPECT_TRUE(bm_->IsAllCorrect());
    EXPECT_EQ(LitPieces(0), 3);
    EXPECT_EQ(dm_->Dia, 40);
    EXPECT_EQ(Count("touchGo"), 3);
    EXPECT_EQ(Count("linkEndBridge"), 0);

    // The last vein opens the way: the gem of stage 0 spins on the ending vein.
    gm_->ClearMineSet();
    EXPECT_FLOAT_EQ(progress_, 1.0f);
    EXPECT_EQ(Count("linkEndBridge"), 1);
    EXPECT_EQ(Count("endingMineSetMove"), 1);
    EXPECT_EQ(endingGem_->transform().parent(), &endingVein_->transform());
    EXPECT_EQ(endingGem_->GetComponent<engine::MeshFilter>()->sharedMesh, res_->GemMeshes[0]);
    EXPECT_TRUE(endingGem_->IsSpinning());

    // The ending vein falls: the gem rides on the miner and the stage is cleared.
    engine::GameObject* miner = world_->CreateGameObject("Miner");
    endingGem_->transform().SetParent(&miner->transform(), false);
    endingGem_->transform().SetLocalPosition({0.0f, 0.5f, -0.5f});
    gm_->StageClear();
    EXPECT_EQ(Count("playerClearMove"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("StageNumber", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("MineActive", "?"), "");

    // The clear walk: the next stage is spawned, a new case begins, the gem flies home.
    Seconds(2.0f);
    bm_->BoneReset();
    EXPECT_EQ(PlayerPrefs::GetString("BoneData", ""), "0,0,0,1");
    EXPECT_FALSE(bm_->IsAllCorrect());  // stage 1 needs its own bones
    EXPECT_EQ(LitPlaces(), 0);
    gems_->GemMove();
    Seconds(3.0f);
    EXPECT_TRUE(PlaceLit(0));
    EXPECT_EQ(LitPlaces(), 1);
    EXPECT_FALSE(endingGem_->gameObject().activeSelf());
    EXPECT_EQ(Count("firstManagerSetOpen"), 1);
    EXPECT_EQ(Count("endClearAction"), 0);

    // What reached the disk starts the next run on stage 1 with case 0 full.
    store_.Reopen();
    Build();
    Frames(2);
    EXPECT_EQ(dm_->StageNum(), 1);
    EXPECT_TRUE(PlaceLit(0));
    EXPECT_EQ(LitPieces(0), 3);
    EXPECT_EQ(LitPieces(1), 0);
}

}  // namespace
