#include "game/collectibles/BoneManager.h"

#include <gtest/gtest.h>

#include "CollectiblesFixture.h"
#include "engine/store/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

class BoneManagerTest : public CollectiblesTest {
protected:
    // A scene on saved stage `stage` with bone progress `boneData`, three bones of slots
    // 0, 1, 2 each under its own cover, started.
    void Start(int stage, const std::string& boneData = "0,0,0,0", bool withBones = true) {
        PlayerPrefs::SetInt("StageNumber", stage);
        PlayerPrefs::SetString("BoneData", boneData);
        Build();
        covers_.clear();
        bones_.clear();
        for (int i = 0; withBones && i < 3; ++i) {
            covers_.push_back(Cover("Block" + std::to_string(i)));
            bones_.push_back(AddBone(i, {static_cast<float>(i) * 3.0f, 0.0f, 8.0f}, {covers_[i]}));
        }
        Frames(2);
    }
    // Mines out cover `i` and asks for a bone; returns the frames until touch is released.
    int FreeBone(int i) {
        covers_[static_cast<std::size_t>(i)]->SetActive(false);
        bm_->GetBone();
        EXPECT_TRUE(pc_->IsTouchStop);
        return FramesUntil([&] { return !pc_->IsTouchStop; });
    }
    std::string SavedBones() { return PlayerPrefs::GetString("BoneData", "?"); }

    std::vector<engine::GameObject*> covers_;
    std::vector<Bone*> bones_;
};

TEST_F(BoneManagerTest, AFreedBoneRisesPopsAndJumpsIntoItsCaseWhileTouchIsBlocked) {
    Start(0);
    EXPECT_EQ(BoneManager::instance, bm_);
    ASSERT_EQ(bm_->StageBoneList.size(), 3u);
    EXPECT_FALSE(bm_->IsAllCorrect());
    EXPECT_EQ(LitPieces(0), 0);

    // A cover still on: nothing happens.
    bm_->GetBone();
    EXPECT_FALSE(pc_->IsTouchStop);

    covers_[0]->SetActive(false);
    engine::Ref<Bone> bone(bones_[0]);
    engine::Ref<engine::GameObject> fossilObject(&bone->transform().GetChild(0)->gameObject());
    engine::Transform* fossil = &fossilObject->transform();
    bm_->GetBone();
    EXPECT_TRUE(pc_->IsTouchStop);
    EXPECT_EQ(SavedBones(), "1,0,0,0");  // saved at once
    store_.Reopen();
    EXPECT_EQ(SavedBones(), "1,0,0,0");
    EXPECT_TRUE(gm_->_boneCam->activeSelf());
    EXPECT_EQ(Follow(gm_->_boneCam), fossil->GetChild(0));

    Seconds(0.4f);
    EXPECT_NEAR(bone->transform().position().y, 3.0f, 1e-4f);
    Seconds(0.8f);
    EXPECT_NEAR(bone->transform().localScale().z, 2.0f, 1e-4f);
    Seconds(0.3f);
    // Straightened; the fossil has left the bone for the case.
    EXPECT_LT(glm::angle(bone->transform().rotation()), 1e-3f);
    EXPECT_EQ(bm_->StageBoneList.size(), 2u);
    EXPECT_EQ(fossil->parent(), bm_->transform().parent());
    // One second of jump: a frame before landing it is all but there, at full size.
    Frames(59);
    EXPECT_LT(glm::distance(fossil->position(), Case(0)->GetMovePos()), 0.7f);
    EXPECT_NEAR(fossil->localScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(Case(0)->IsPieceLit(0));
    Frames(1);
    // Landed: the piece is lit and the fossil and the bone are gone.
    EXPECT_FALSE(fossilObject);
    EXPECT_FALSE(bone);
    EXPECT_TRUE(Case(0)->IsPieceLit(0));
    EXPECT_EQ(LitPieces(0), 1);
    EXPECT_TRUE(gm_->_boneCaseCam->activeSelf());
    EXPECT_FALSE(gm_->_boneCam->activeSelf());
    EXPECT_EQ(Follow(gm_->_boneCaseCam), Case(0)->transform().GetChild(0));
    EXPECT_TRUE(pc_->IsTouchStop);
    // Pulse 0.8 s, view held 0.5 s: touch comes back 3.8 s (228 frames) after the vein fell.
    const int rest = FramesUntil([&] { return !pc_->IsTouchStop; });
    EXPECT_EQ(150 + rest, 228);
    EXPECT_FALSE(gm_->_boneCaseCam->activeSelf());
    EXPECT_FALSE(bm_->IsAllCorrect());
    EXPECT_EQ(dm_->Dia, 0);
    world_.reset();
    EXPECT_EQ(BoneManager::instance, nullptr);
}

TEST_F(BoneManagerTest, TheThirdBoneCompletesTheCaseAndPaysFortyDiamonds) {
    Start(0);
    EXPECT_EQ(FreeBone(0), 228);  // 3.8 s
    EXPECT_EQ(FreeBone(1), 228);
    EXPECT_FALSE(bm_->IsAllCorrect());
    EXPECT_TRUE(bm_->StageBoneList.size() == 1u);
    covers_[2]->SetActive(false);
    bm_->GetBone();
    int landed = -1, released = -1;
    std::vector<int> diamonds;  // frame of each diamond credited
    for (int frame = 1; frame <= 400; ++frame) {
        const int before = dm_->Dia;
        Frames(1);
        if (landed < 0 && Case(0)->IsPieceLit(2)) landed = frame;
        if (released < 0 && !pc_->IsTouchStop) released = frame;
        for (int d = before; d < dm_->Dia; ++d)
            diamonds.push_back(frame);
    }
    EXPECT_EQ(landed, 150);    // 2.5 s: rise, pop, straighten, jump
    EXPECT_EQ(released, 270);  // 4.5 s: the view is held longer for a full case
    // Forty diamonds, one per frame, the first 0.2 s + 1.2 s after the bone landed.
    ASSERT_EQ(diamonds.size(), 40u);
    EXPECT_EQ(diamonds[0] - landed, 83);
    for (std::size_t i = 1; i < diamonds.size(); ++i)
        EXPECT_EQ(diamonds[i], diamonds[i - 1] + 1) << i;
    EXPECT_EQ(LitPieces(0), 3);
    EXPECT_EQ(LitPieces(1), 0);
    EXPECT_TRUE(bm_->IsAllCorrect());
    EXPECT_TRUE(bm_->StageBoneList.empty());
    EXPECT_EQ(SavedBones(), "1,1,1,0");
    EXPECT_EQ(dm_->Dia, 40);
}

TEST_F(BoneManagerTest, TheFortyDiamondsAreStoredWithTheFlagThatCompletesTheCase) {
    Start(0, "1,1,0,0");
    ASSERT_EQ(bm_->StageBoneList.size(), 1u);
    covers_[2]->SetActive(false);
    bm_->GetBone();
    // The counter has not moved, but a crash now keeps both the flag and the diamonds.
    EXPECT_EQ(dm_->Dia, 0);
    store_.Reopen();
    EXPECT_EQ(SavedBones(), "1,1,1,0");
    EXPECT_EQ(PlayerPrefs::GetInt("Dia"), 40);
    // They still fly in one by one after the landing, and nothing is paid twice.
    Seconds(2.5f);
    EXPECT_EQ(dm_->Dia, 0);
    Seconds(2.5f);
    EXPECT_EQ(dm_->Dia, 40);
    EXPECT_EQ(dm_->diaInFlight(), 0);
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Dia"), 40);
}

TEST_F(BoneManagerTest, TwoBonesInTheAirPayTheCaseOnce) {
    Start(0, "1,0,0,0");
    covers_[1]->SetActive(false);
    bm_->GetBone();
    Frames(10);
    covers_[2]->SetActive(false);
    bm_->GetBone();
    Seconds(6.0f);
    EXPECT_EQ(LitPieces(0), 3);
    EXPECT_EQ(dm_->Dia, 40);
    EXPECT_EQ(PlayerPrefs::GetInt("Dia"), 40);
}

TEST_F(BoneManagerTest, AVeinUncoveringTwoBonesFreesOnlyTheFirst) {
    Start(0);
    // Bones 0 and 1 share a cover.
    bones_[1]->_coverMines = {covers_[0]};
    covers_[0]->SetActive(false);
    bm_->GetBone();
    EXPECT_EQ(SavedBones(), "1,0,0,0");
    // Another cover vein falls while the first bone is still on its way (an AI miner's
    // work): the second free bone goes, not the first again.
    Seconds(0.5f);
    bm_->GetBone();
    EXPECT_EQ(SavedBones(), "1,1,0,0");
    bm_->GetBone();  // nothing else is free
    EXPECT_EQ(SavedBones(), "1,1,0,0");
    Seconds(6.0f);
    EXPECT_EQ(LitPieces(0), 2);
    EXPECT_EQ(bm_->StageBoneList.size(), 1u);
    EXPECT_EQ(dm_->Dia, 0);
}

TEST_F(BoneManagerTest, ARestartKeepsOnlyTheBonesNotYetPlaced) {
    Start(3, "1,1,0,3");
    EXPECT_FALSE(bones_[0]->gameObject().activeSelf());
    EXPECT_FALSE(bones_[1]->gameObject().activeSelf());
    EXPECT_TRUE(bones_[2]->gameObject().activeSelf());
    ASSERT_EQ(bm_->StageBoneList.size(), 1u);
    EXPECT_EQ(bm_->StageBoneList[0].get(), bones_[2]);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(LitPieces(k), 3) << k;
    EXPECT_TRUE(Case(3)->IsPieceLit(0));
    EXPECT_TRUE(Case(3)->IsPieceLit(1));
    EXPECT_FALSE(Case(3)->IsPieceLit(2));
    EXPECT_EQ(LitPieces(4), 0);
    EXPECT_FALSE(bm_->IsAllCorrect());
    // The remaining bone completes case 3.
    covers_[0]->SetActive(false);  // the placed bones' covers are long gone
    covers_[1]->SetActive(false);
    FreeBone(2);
    EXPECT_EQ(LitPieces(3), 3);
    EXPECT_TRUE(bm_->IsAllCorrect());
    EXPECT_EQ(SavedBones(), "1,1,1,3");
}

TEST_F(BoneManagerTest, AllBonesPlacedBeforeARestartLeaveTheWayOpen) {
    Start(4, "1,1,1,4");
    EXPECT_TRUE(bm_->StageBoneList.empty());
    EXPECT_TRUE(bm_->IsAllCorrect());
    EXPECT_EQ(LitPieces(4), 3);
}

TEST_F(BoneManagerTest, FromStageTwentyThereAreNoBonesToCollect) {
    Start(21, "0,0,0,20", false);
    EXPECT_TRUE(bm_->IsAllCorrect());
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(LitPieces(k), 3) << k;
    // The frame, the last child of each case, is no piece and keeps its look.
    for (int k = 0; k < 20; ++k)
        EXPECT_FALSE(Case(k)->IsPieceLit(3)) << k;
}

TEST_F(BoneManagerTest, TheNextStageOpensANewCaseOnlyAfterAFullOne) {
    struct Case {
        int stage;  // the stage being entered
        const char* saved;
        const char* after;
        bool allCorrect;
    };
    for (const Case c :
         {Case{6, "1,1,1,5", "0,0,0,6", false}, Case{6, "1,0,1,5", "1,0,1,5", false},
          Case{20, "1,1,1,19", "0,0,0,20", true}, Case{3, "1,1,2", "0,0,0,3", false}}) {
        SCOPED_TRACE(c.saved);
        Start(c.stage - 1, c.saved, false);
        EXPECT_TRUE(bm_->IsAllCorrect());  // this stage has no bones left
        dm_->ClearSaveData();
        ASSERT_EQ(dm_->StageNum(), c.stage);
        bm_->BoneReset();
        EXPECT_EQ(SavedBones(), c.after);
        EXPECT_EQ(bm_->IsAllCorrect(), c.allCorrect);
    }
}

TEST_F(BoneManagerTest, ABoneRegistersOnce) {
    Start(0);
    bm_->RegisterBone(bones_[1]);
    EXPECT_EQ(bm_->StageBoneList.size(), 3u);
}

}  // namespace
