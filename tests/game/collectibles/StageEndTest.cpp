// The end of a stage across the game manager and the collectibles: the way opens only with
// every bone in its case and 85 % of the veins mined, the ending gem goes onto the ending
// vein, and after the clear walk a new case is begun and the gem lands in place 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectiblesFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "game/flow/MineActiveManager.h"

using engine::PlayerPrefs;

namespace {

class StageEndTest : public CollectiblesTest {
protected:
    // The stage's mine layout with its ending vein; started after the bones are added, so
    // that the bones are counted.
    void Wire() { endingVein_ = AddEndingVein({0.0f, 2.0f, 30.0f}); }
    // A stage of `veins` veins whose three bones each lie under one covering block; the
    // blocks, in bone order.
    std::vector<engine::GameObject*> StageWithThreeCoveredBones(int veins) {
        Build();
        std::vector<engine::GameObject*> covers;
        for (int i = 0; i < 3; ++i) {
            covers.push_back(Cover("Block" + std::to_string(i)));
            AddBone(i, {static_cast<float>(i) * 2.0f, 0.0f, 6.0f}, {covers.back()});
        }
        Wire();
        gm_->TotalMineSetCount = veins;
        Frames(2);
        dm_->InitDatas();
        return covers;
    }
    bool GemOnTheEndingVein() const { return endingGem_->transform().parent() == endingVein_; }
    float EndingVeinZ() const { return endingVein_->parent()->position().z; }

    engine::Transform* endingVein_ = nullptr;
};

TEST_F(StageEndTest, AFreshStageZeroEndsWithACompleteCaseAndTheFirstGemInPlace) {
    const std::vector<engine::GameObject*> covers = StageWithThreeCoveredBones(10);

    // Nine of ten veins mined, the bones still buried: the way stays shut.
    for (int i = 0; i < 9; ++i)
        gm_->ClearMineSet();
    EXPECT_FLOAT_EQ(gm_->GetProgressValue(), 0.9f);
    EXPECT_FALSE(GemOnTheEndingVein());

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
    EXPECT_FALSE(pc_->IsTouchStop) << "each case view gave touch back";
    EXPECT_FALSE(GemOnTheEndingVein());

    // The last vein opens the way: the gem of stage 0 spins on the ending vein.
    gm_->ClearMineSet();
    EXPECT_FLOAT_EQ(gm_->GetProgressValue(), 1.0f);
    EXPECT_TRUE(GemOnTheEndingVein());
    Frames(1);
    EXPECT_LT(EndingVeinZ(), 0.0f) << "the ending vein slides toward the miner";
    EXPECT_EQ(endingGem_->GetComponent<engine::MeshFilter>()->sharedMesh, res_->GemMeshes[0]);
    EXPECT_TRUE(endingGem_->IsSpinning());

    // The ending vein falls: the gem rides on the miner and the stage is cleared.
    engine::GameObject* miner = world_->CreateGameObject("Miner");
    endingGem_->transform().SetParent(&miner->transform(), false);
    endingGem_->transform().SetLocalPosition({0.0f, 0.5f, -0.5f});
    gm_->StageClear();
    EXPECT_EQ(PlayerPrefs::GetInt("StageNumber", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("MineActive", "?"), "");

    // The clear walk: the next stage is spawned, a new case begins, the gem flies home.
    Seconds(2.0f);
    bm_->BoneReset();
    EXPECT_EQ(PlayerPrefs::GetString("BoneData", ""), "0,0,0,1");
    EXPECT_FALSE(bm_->IsAllCorrect());  // stage 1 needs its own bones
    EXPECT_EQ(LitPlaces(), 0);
    pc_->IsTouchStop = true;  // as through the clear walk
    gems_->GemMove();
    Seconds(3.0f);
    EXPECT_TRUE(PlaceLit(0));
    EXPECT_EQ(LitPlaces(), 1);
    EXPECT_FALSE(endingGem_->gameObject().activeSelf());
    EXPECT_TRUE(GemButtonShown()) << "the first gem of the game";
    EXPECT_TRUE(pc_->IsTouchStop) << "kept until the manager set has opened";

    // What reached the disk starts the next run on stage 1 with case 0 full.
    store_.Reopen();
    Build();
    Frames(2);
    EXPECT_EQ(dm_->StageNum(), 1);
    EXPECT_TRUE(PlaceLit(0));
    EXPECT_EQ(LitPieces(0), 3);
    EXPECT_EQ(LitPieces(1), 0);
}

TEST_F(StageEndTest, TheWayOpensOnceWhenTheBonesAndEightyFivePercentOfTheVeinsAreDone) {
    struct Path {
        const char* name;
        int minedBeforeBones;  // of twenty regular veins
        int openedAtVein;      // the vein whose mining opens the way; 0: a bone's view opens it
        int minedAfter;        // veins mined after the bones (the ending vein is the 21st)
    };
    const Path paths[] = {
        {"bones first", 0, 17, 21},
        // Every regular vein mined: the end of the first bone's case view opens the way.
        {"bones last, after every vein", 20, 0, 1},
        {"bones last, before every vein", 18, 19, 3},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        PlayerPrefs::DeleteAll();
        const std::vector<engine::GameObject*> covers = StageWithThreeCoveredBones(20);
        int mined = 0;
        bool bonePlaced = false;
        const auto open = [&] {
            return path.openedAtVein > 0 ? mined >= path.openedAtVein : bonePlaced;
        };
        auto mine = [&] {
            gm_->ClearMineSet();
            ++mined;
            EXPECT_EQ(GemOnTheEndingVein(), open()) << "vein " << mined;
        };
        for (int i = 0; i < path.minedBeforeBones; ++i)
            mine();
        for (int i = 0; i < 3; ++i) {
            covers[static_cast<std::size_t>(i)]->SetActive(false);
            bm_->GetBone();
            Seconds(3.5f);
            EXPECT_EQ(GemOnTheEndingVein(), open()) << "bone " << i << " in the air";
            Seconds(1.5f);  // its case view has ended
            bonePlaced = true;
            EXPECT_EQ(GemOnTheEndingVein(), open()) << "bone " << i << " placed";
        }
        Seconds(4.0f);
        EXPECT_TRUE(bm_->IsAllCorrect());
        for (int i = 0; i < path.minedAfter; ++i)
            mine();
        EXPECT_TRUE(gm_->isClear());
        Seconds(2.5f);
        EXPECT_FLOAT_EQ(EndingVeinZ(), -MineActiveManager::kEndingSlide) << "one opening only";
    }
}

}  // namespace
