// Spawning and replacing the stage copy, and the stage-entry report.
#include "game/flow/StageManager.h"

#include <gtest/gtest.h>

#include "StageFixture.h"
#include "game/collectibles/Bone.h"
#include "game/economy/DataPrefabs.h"
#include "game/player/MineSet.h"

using stage::StageTest;

namespace {

class StageManagerTest : public StageTest {};

TEST_F(StageManagerTest, StageNumberWrapsOverTheTemplatesAndLateStagesLoseTheirBones) {
    UseGameStages();
    // Stage 23 lies past the templates and comes round to layout 3, which is loaded here so that
    // the expected vein count follows the stage's own data.
    Build(23, StageTemplates::TemplateNames());
    const auto layout = LoadStageLayout(3);
    ASSERT_TRUE(layout);

    MineActiveManager* stage = Spawn();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->gameObject().name, "Stage03");
    EXPECT_EQ(MineActiveManager::instance, stage);
    // The bones still count right after the spawn and are gone only once a frame has run, so the
    // check for their absence has to come after Frames(1).
    EXPECT_EQ(stage->GetBoneCount(), 3);
    // The stage holds one child vein more than its layout lists, and the stage total leaves that
    // one out: a layout of 10 veins would give 11 children and a total of 10.
    const int veins = static_cast<int>(layout->veins.size()) + 1;
    EXPECT_EQ(stage->childMineCount(), veins);
    EXPECT_EQ(gm->TotalMineSetCount, veins - 1);

    Frames(1);
    EXPECT_TRUE(stage->gameObject().GetComponentsInChildren<Bone>(true).empty());
    EXPECT_EQ(stage->transform().childCount(), veins);
    for (auto* set : stage->gameObject().GetComponentsInChildren<MineSet>(true))
        EXPECT_FALSE(set->IsBoneCover);
}

TEST_F(StageManagerTest, EarlyStagesKeepTheirBonesAndCovers) {
    UseGameStages();
    Build(3, StageTemplates::TemplateNames());
    MineActiveManager* stage = Spawn();
    Frames(1);
    EXPECT_EQ(stage->gameObject().GetComponentsInChildren<Bone>(true).size(), 3u);
    int covers = 0;
    for (auto* set : stage->gameObject().GetComponentsInChildren<MineSet>(true))
        covers += set->IsBoneCover ? 1 : 0;
    // How many covers there are depends on the stage's layout, so the test asks only that some are
    // left.
    EXPECT_GT(covers, 0);
}

TEST_F(StageManagerTest, ASecondSpawnReplacesTheCopyAtOnce) {
    RegisterLayout("test.StageA", stage::Layout(4));
    Build(0, {"test.StageA"});
    MineActiveManager* first = Spawn();
    ASSERT_NE(first, nullptr);
    // The Ref turns false when the object is destroyed, so it can be asked after the replacement;
    // `first` is from then on only compared as an address.
    engine::Ref<engine::GameObject> old(&first->gameObject());

    MineActiveManager* second = Spawn();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(MineActiveManager::instance, second);
    EXPECT_FALSE(old);  // destroyed at the end of the frame it was replaced in
    int copies = 0;
    for (engine::GameObject* root : world->Roots())
        copies += root->GetComponent<MineActiveManager>() ? 1 : 0;
    EXPECT_EQ(copies, 1);

    sm->RemoveStage();
    // Removal switches the stage off at once, but the object lasts until the frame ends, so
    // `second` may still be read here. The static instance is checked only after that frame.
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(sm->currentStage(), nullptr);
    sm->RemoveStage();  // nothing left to remove
    Frames(1);
    EXPECT_EQ(MineActiveManager::instance, nullptr);
}

TEST_F(StageManagerTest, NoTemplatesOrATemplateWithoutStageRootSpawnsNothing) {
    RegisterTemplate("test.NotAStage", [](engine::World& w) { return w.CreateGameObject("Rock"); });
    Build(0, {});
    sm->SpawnStage();
    EXPECT_EQ(sm->currentStage(), nullptr);

    // Changing the list on the live manager takes it from the empty case to a template that has no
    // MineActiveManager on its root.
    sm->_stages = {"test.NotAStage"};
    sm->SpawnStage();
    EXPECT_EQ(sm->currentStage(), nullptr);
    Frames(1);
    // A rejected template must not leave its object in the world either.
    EXPECT_EQ(world->Find("Rock"), nullptr);
    EXPECT_TRUE(MapIns().empty());
}

TEST_F(StageManagerTest, EachStageIsReportedOnceAcrossRestarts) {
    RegisterLayout("test.StageA", stage::Layout(4));
    Build(0, {"test.StageA"});
    Spawn();
    EXPECT_EQ(MapIns(), std::vector<std::string>{"0"});

    // A restart inside stage 0: the store holds what reached the disk.
    world.reset();
    // The old world has to be gone first; the manager built next then knows the reported stage
    // only from the store.
    store.Reopen();
    Build(0, {"test.StageA"});
    Spawn();
    Spawn();
    EXPECT_EQ(MapIns(), std::vector<std::string>{"0"});

    Build(2, {"test.StageA"});
    Spawn();
    EXPECT_EQ(MapIns(), (std::vector<std::string>{"0", "2"}));
    // The fallback of -1 cannot be mistaken for a stored stage, as 0 is a valid one.
    EXPECT_EQ(DataPrefabs::GetInt(StageManager::kReportedStageKey, -1), 2);
    // A lower stage number than one already reported is not reported.
    Build(1, {"test.StageA"});
    // Stage 1 was itself never reported, so the rule compares with the stored number, 2, and keeps
    // no list of the stages seen.
    Spawn();
    EXPECT_EQ(MapIns(), (std::vector<std::string>{"0", "2"}));
}

}  // namespace
