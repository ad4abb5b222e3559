// The stage start (bones, restored veins, tables, the AI miner), the record of mined veins
// and the ending vein's slide and gem.
#include "game/flow/MineActiveManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "StageFixture.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/EndingGem.h"
#include "game/player/MineSet.h"

using engine::PlayerPrefs;
using stage::StageTest;

namespace {

// Tests run on stages whose children come in a fixed order: regular veins, then the ending vein,
// then the bones. In a stage of 20 veins, child 19 is the ending vein and child 20 the first bone.
// The saved list and the helpers below use these child indices.
class MineActiveManagerTest : public StageTest {
protected:
    // A stage of `veins` veins in all (the ending vein included) on stage `stageNum`.
    MineActiveManager* Start(int veins, int stageNum = 1, const std::string& mined = "",
                             std::vector<std::vector<int>> bones = {}) {
        // Layout adds the ending vein itself, so one vein fewer is asked for. The saved list is
        // written before Spawn, since the stage start restores from it.
        RegisterLayout("test.Stage", stage::Layout(veins - 1, std::move(bones)));
        PlayerPrefs::SetString(MineActiveManager::kMineActiveKey, mined);
        Build(stageNum, {"test.Stage"});
        return Spawn();
    }
    // Child indices of the veins switched off.
    static std::vector<int> OffVeins(MineActiveManager* stage) {
        std::vector<int> off;
        // Stops at childMineCount, which leaves the bones behind the veins out of the result.
        // Indices come out ascending, whatever the order in the saved list.
        for (int i = 0; i < stage->childMineCount(); ++i) {
            if (!Child(stage, i).activeSelf()) off.push_back(i);
        }
        return off;
    }
    // The child index of the vein whose top block holds the AI miner; -1 for none.
    static int AIVein(MineActiveManager* stage) {
        int found = -1;
        for (int i = 0; i < stage->childMineCount(); ++i) {
            // The miner is a child of the vein's top block. The scan goes on after a hit, so that
            // a second miner fails the test.
            for (engine::Transform* c : Top(stage, i).children()) {
                if (c->gameObject().name != "AIPlayer") continue;
                EXPECT_EQ(found, -1) << "a second AI miner on vein " << i;
                found = i;
            }
        }
        return found;
    }
};

TEST_F(MineActiveManagerTest, ASavedListSwitchesItsVeinsOffAndCountsThem) {
    MineActiveManager* stage = Start(30, 4, "5,2");
    EXPECT_EQ(OffVeins(stage), (std::vector<int>{2, 5}));
    EXPECT_EQ(gm->CurrentMineSetCount, 2);  // ClearMineSet once per restored vein
    EXPECT_EQ(stage->activeCount(), 28);
    EXPECT_EQ(stage->childMineCount(), 30);
    // The ending vein is not part of this total: 30 veins give 29. It does count in activeCount,
    // where 30 less the 2 restored gives 28.
    EXPECT_EQ(gm->TotalMineSetCount, 29);
    EXPECT_GT(dm->MinePrices[0], 0.0);  // the tables were built for 29 veins
    EXPECT_EQ(PlayerPrefs::GetString(MineActiveManager::kMineActiveKey, "?"), "5,2");
}

TEST_F(MineActiveManagerTest, ADamagedListRestoresNoVeinAndSaysSoInOneLine) {
    std::string sixtyFives = "5";
    for (int i = 1; i < 60; ++i)
        sixtyFives += ",5";
    // One bad entry discards the whole list: in "3,30,4" the veins 3 and 4 would be valid, yet
    // none is switched off. Bad means out of range, not a number, blank or repeated.
    const struct {
        std::string saved;
        std::vector<int> off;
    } cases[] = {
        {"", {}},       {"29,1", {1, 29}},  // 30 veins: 0..29
        {"3,30,4", {}}, {"3,-1,4", {}},    {"3,x,4", {}},
        {"3,,4", {}},   {"5,2,5", {}},     {sixtyFives, {}},  // each vein is mined once
    };
    for (const auto& c : cases) {
        engine::Log::ClearLines();
        MineActiveManager* stage = Start(30, 1, c.saved);
        EXPECT_EQ(OffVeins(stage), c.off) << c.saved;
        EXPECT_EQ(stage->activeCount(), 30 - static_cast<int>(c.off.size())) << c.saved;
        EXPECT_EQ(gm->CurrentMineSetCount, static_cast<int>(c.off.size())) << c.saved;
        EXPECT_GT(dm->MinePrices[0], 0.0) << c.saved;
        int lines = 0;
        for (const auto& line : engine::Log::Lines())
            lines += line.text.find("\"MineActive\"") != std::string::npos;
        // A list that was restored, or one with nothing in it, logs no line about the key; a
        // damaged one logs exactly one.
        EXPECT_EQ(lines, c.saved.empty() || !c.off.empty() ? 0 : 1) << c.saved;
        // The next mined vein starts a sound list.
        stage->SaveMineData(Child(stage, 7));
        // After a damaged list the record starts over with vein 7 alone, while the sound list
        // "29,1" is kept in its order and extended.
        const std::string want = c.off.empty() ? "7" : "29,1,7";
        EXPECT_EQ(PlayerPrefs::GetString(MineActiveManager::kMineActiveKey, "?"), want) << c.saved;
    }
    // A row of another type than text is damaged too.
    engine::Log::ClearLines();
    PlayerPrefs::DeleteKey(MineActiveManager::kMineActiveKey);
    RegisterLayout("test.Stage", stage::Layout(29, {}));
    Build(1, {"test.Stage"});
    // Stored after Build but before Spawn, because the list is read when the stage starts. The
    // integer 5 would be a valid vein index as text, so its type alone makes it damaged.
    PlayerPrefs::SetInt(MineActiveManager::kMineActiveKey, 5);
    MineActiveManager* stage = Spawn();
    EXPECT_TRUE(OffVeins(stage).empty());
    ASSERT_FALSE(engine::Log::Lines().empty());
    EXPECT_EQ(engine::Log::Lines().back().text,
              "Saved \"MineActive\" holds the integer 5, not distinct vein indices from 0 to 29; "
              "using \"\"");
}

TEST_F(MineActiveManagerTest, BonesAfterTheVeinsAreCountedAndStayBelowStageTwenty) {
    MineActiveManager* stage = Start(20, 3, "", {{1, 2}, {3}, {4}});
    EXPECT_EQ(stage->GetBoneCount(), 3);
    EXPECT_EQ(stage->childMineCount(), 20);
    // The 4 stands for three bones and the ending vein: 23 children less 4 leave 19 regular veins.
    EXPECT_EQ(gm->TotalMineSetCount, stage->transform().childCount() - 4);
    EXPECT_EQ(stage->gameObject().GetComponentsInChildren<Bone>().size(), 3u);
}

TEST_F(MineActiveManagerTest, ARestoredCoverVeinCountsAsUncoveredForItsBone) {
    MineActiveManager* stage = Start(20, 3, "1", {{1, 2}});
    Bone* bone = Child(stage, 20).GetComponent<Bone>();
    ASSERT_NE(bone, nullptr);
    // Vein 1 came back switched off, but vein 2 still covers the bone, so the check must fail
    // until that one is gone too.
    EXPECT_FALSE(bone->GetCheck());
    // Vein 2 is mined out after the restart: its blocks go off one by one.
    for (engine::Transform* block : Child(stage, 2).transform().children())
        block->gameObject().SetActive(false);
    EXPECT_TRUE(bone->GetCheck());
}

TEST_F(MineActiveManagerTest, AFreshFirstStageOfTwelveVeinsPutsTheMinerOnItsSixthToNinthVein) {
    std::set<int> seen;
    // Several fixed seeds make the random choice repeatable while still sampling more than one
    // outcome.
    for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
        StageLayout layout = stage::Layout(11);
        layout.veins[0].item = "TNT";  // not eligible: the count starts at vein 1
        RegisterLayout("test.Stage12", layout);
        PlayerPrefs::SetString(MineActiveManager::kMineActiveKey, "");
        Build(0, {"test.Stage12"});
        // Seeded after Build and right before Spawn, so the draws made at the stage start begin
        // from this seed.
        engine::Random::InitState(seed);
        MineActiveManager* stage = Spawn();
        const int vein = AIVein(stage);
        EXPECT_GE(vein, 6) << seed;  // the 6th eligible vein is child 6
        EXPECT_LE(vein, 9) << seed;
        seen.insert(vein);
        // The checks above do not stop the test, and an index of -1 must not reach Top.
        if (vein < 0) continue;
        engine::Transform& ai = *Top(stage, vein).GetChild(0);
        EXPECT_NEAR(ai.localPosition().y, 0.4f, 1e-5f);
        EXPECT_NEAR(ai.forward().z, -1.0f, 1e-4f);  // turned 180°
    }
    // Seeing at least two different veins shows that the place is drawn within the range and not
    // fixed.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(MineActiveManagerTest, TheMinerGoesOnlyOnAnEligibleVeinThatExists) {
    MineActiveManager* stage = Start(8, 1, "1");
    // The stage start may already have placed a miner, which would spoil the counting below. The
    // frame that follows lets the destruction take effect before the veins are scanned.
    if (const int placed = AIVein(stage); placed >= 0)
        world->Destroy(&Top(stage, placed).GetChild(0)->gameObject());
    Frames(1);
    ASSERT_EQ(AIVein(stage), -1);
    // Vein 1 is off; an item stands on vein 3; vein 7, the ending vein, is never a place.
    world->CreateGameObject("Item", &Top(stage, 3));

    const struct {
        int aiNum;
        int vein;
    } cases[] = {{0, -1}, {1, 0}, {2, 2}, {3, 4}, {5, 6}, {6, -1}, {7, -1}, {40, -1}};
    // The number counts eligible veins from 1. Here they are 0, 2, 4, 5 and 6, so 3 lands on vein
    // 4 and 5 on vein 6, while 0 and anything from 6 up place nobody. Each miner is removed again,
    // since an occupied vein would shift the count for the next row.
    for (const auto& c : cases) {
        stage->InitAI(c.aiNum);
        EXPECT_EQ(AIVein(stage), c.vein) << c.aiNum;
        if (c.vein >= 0) world->Destroy(&Top(stage, c.vein).GetChild(0)->gameObject());
        Frames(1);
    }

    // No AI template: nothing is placed and nothing is logged.
    res->AIPlayerPrefab.clear();
    engine::Log::ClearLines();
    stage->InitAI(1);
    EXPECT_EQ(AIVein(stage), -1);
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(MineActiveManagerTest, MinedVeinsAreAppendedInOrderAndFlushed) {
    MineActiveManager* stage = Start(10);
    stage->SaveMineData(Child(stage, 4));
    stage->SaveMineData(Child(stage, 1));
    // Recording a vein also switches it off, so the caller has no separate step for that.
    EXPECT_FALSE(Child(stage, 4).activeSelf());
    EXPECT_FALSE(Child(stage, 1).activeSelf());
    world.reset();
    store.Reopen();
    // The list keeps the order of mining, 4 before 1, and is not sorted.
    EXPECT_EQ(PlayerPrefs::GetString(MineActiveManager::kMineActiveKey, "?"), "4,1");

    // The next run restores both.
    Build(1, {"test.Stage"});
    stage = Spawn();
    EXPECT_EQ(OffVeins(stage), (std::vector<int>{1, 4}));
}

TEST_F(MineActiveManagerTest, AForeignObjectIsNotRecordedButTheStoreIsStillFlushed) {
    MineActiveManager* stage = Start(10, 1, "3");
    // Sharing a vein's name is not enough to be recorded; the object has to be a vein directly
    // under the stage. The block passed later is inside the stage but one level too deep.
    engine::GameObject* stranger = world->CreateGameObject("MineSet");
    PlayerPrefs::SetInt("Dia", 7);  // not yet on disk
    stage->SaveMineData(*stranger);
    stage->SaveMineData(Child(stage, 0).transform().GetChild(0)->gameObject());  // a block
    EXPECT_TRUE(stranger->activeSelf());
    world.reset();
    store.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString(MineActiveManager::kMineActiveKey, "?"), "3");
    // The unrelated value was still pending when SaveMineData turned both objects down, so it
    // proves that the flush does not depend on a vein being recorded.
    EXPECT_EQ(PlayerPrefs::GetInt("Dia", 0), 7);
}

TEST_F(MineActiveManagerTest, TheEndingVeinSlidesTwoUnitsBackEasingIn) {
    MineActiveManager* stage = Start(10);
    engine::Transform& ending = Child(stage, 9).transform();
    ASSERT_EQ(ending.gameObject().name, "EndingSet");
    const float z0 = ending.position().z;
    stage->EndingMineSetMove();
    // Half of the slide is 60 frames. Easing in has covered 1 - cos(π/4), about 0.293 of the 2
    // units, so about 0.59; a linear slide would be at 1.0 and fail. The 61 frames after that run
    // one past the end.
    Frames(60);
    // In-sine at half time: 1 − cos(π/4) of the way.
    EXPECT_NEAR(ending.position().z, z0 - 2.0f * (1.0f - std::cos(0.25f * 3.14159265f)), 0.05f);
    Frames(61);
    EXPECT_NEAR(ending.position().z, z0 - 2.0f, 1e-4f);
}

TEST_F(MineActiveManagerTest, TheEndingGemSpinsOnTopOfTheEndingVein) {
    MineActiveManager* stage = Start(10);
    engine::GameObject* gemObject = world->CreateGameObject("EndingGem");
    // Starts small and switched off, so the checks below show that SetEndingGem resets the scale
    // to 1 and activates the gem.
    gemObject->transform().SetLocalScale(engine::Vec3(0.2f));
    gemObject->SetActive(false);
    auto* gem = gemObject->AddComponent<EndingGem>();

    stage->SetEndingGem(*gem);
    // Child 9 is the ending vein of a stage of ten, and the gem hangs on its top block, so it
    // moves along when that vein slides.
    EXPECT_EQ(gemObject->transform().parent(), &Top(stage, 9));
    EXPECT_EQ(gemObject->transform().localPosition(), engine::Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(gemObject->transform().localScale(), engine::Vec3(1.0f));
    EXPECT_TRUE(gemObject->activeInHierarchy());
    EXPECT_TRUE(gem->IsSpinning());
}

}  // namespace
