/*
 * Follows a stage's gem from the ending vein to its place in the display, on the fixture's full
 * scene. Start saves a stage and builds the world, HookEndingVein adds the vein, EndingGemSetting
 * puts the gem on it, and ClearWithGemOnBack clears the stage and launches the flight. From there
 * the tests step frames and watch the flight, the shrinking, the lighting of the place and what
 * opens afterwards. Shapes and places repeat every 20 stages, so stage 23 uses number 3.
 */
#include "game/collectibles/GemManager.h"

#include <gtest/gtest.h>

#include <set>

#include "CollectiblesFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "game/characters/CustomerManager.h"
#include "game/flow/BackGroundManager.h"
#include "game/scene/CharacterTemplates.h"

using engine::PlayerPrefs;

namespace {

class GemManagerTest : public CollectiblesTest {
protected:
    // A started scene on saved stage `stage`, priced for a stage of 10 veins.
    void Start(int stage) {
        // Must be stored before Build, since the data manager loads the store as it is then.
        PlayerPrefs::SetInt("StageNumber", stage);
        Build();
        gm_->TotalMineSetCount = 10;
        Frames(1);
        // Runs after the vein count is set because the prices depend on it; AddEndingVein repeats
        // both steps for the same reason.
        dm_->InitDatas();
    }
    // The ending vein the gem goes onto.
    void HookEndingVein() { vein_ = AddEndingVein({0.0f, 2.0f, 30.0f}); }
    // The stage is cleared with the gem riding on the miner's back, the walk is over.
    void ClearWithGemOnBack() {
        // The gem keeps its local offset under the miner, so the flight starts at world (0, 0.5,
        // 2.5).
        engine::GameObject* miner = world_->CreateGameObject("Miner");
        miner->transform().SetPosition({0.0f, 0.0f, 3.0f});
        endingGem_->transform().SetParent(&miner->transform(), false);
        endingGem_->transform().SetLocalPosition({0.0f, 0.5f, -0.5f});
        // Once this helper is done the stage number has moved on, yet the gem flies to the place
        // of the stage just cleared: from stage 0 the number reads 1 and place 0 is the target.
        dm_->ClearSaveData();
        gems_->GemMove();
    }
    float SpinDegrees() const {
        return engine::EulerAngles(endingGem_->transform().localRotation()).y;
    }

    engine::Transform* vein_ = nullptr;
};

TEST_F(GemManagerTest, EveryPlaceTakesItsShapeAndClearedStagesAreLit) {
    struct Case {
        int stage;
        int lit;
    };
    // Lit places are the stage number capped at 20: stage 7 lights 0 to 6, stage 23 all of them.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{7, 7}, Case{20, 20}, Case{23, 20}}) {
        SCOPED_TRACE(c.stage);
        Start(c.stage);
        EXPECT_EQ(GemManager::instance, gems_);
        EXPECT_EQ(gems_->endingGem(), endingGem_);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(PlaceModel(i)->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh,
                      res_->GemMeshes[static_cast<std::size_t>(i)]);
            EXPECT_EQ(PlaceLit(i), i < c.lit) << i;
        }
    }
    world_.reset();
    EXPECT_EQ(GemManager::instance, nullptr);
}

TEST_F(GemManagerTest, TheEndingGemTakesTheStageShapeAndSpinsOnTheEndingVein) {
    Start(23);
    HookEndingVein();
    gems_->EndingGemSetting();
    // 23 mod 20 = 3.
    EXPECT_EQ(endingGem_->GetComponent<engine::MeshFilter>()->sharedMesh, res_->GemMeshes[3]);
    EXPECT_TRUE(endingGem_->gameObject().activeSelf());
    EXPECT_EQ(endingGem_->transform().parent(), vein_);
    EXPECT_TRUE(endingGem_->IsSpinning());
    // 90° per second about the vertical axis, without end.
    Seconds(1.0f);
    EXPECT_NEAR(SpinDegrees(), 90.0f, 0.5f);
    Seconds(2.0f);
    EXPECT_NEAR(SpinDegrees(), 270.0f, 0.5f);
    Seconds(4.0f);
    // Seven seconds make 630°, which reads as 630 − 360 = 270.
    EXPECT_NEAR(SpinDegrees(), 270.0f, 0.5f);
    // A second start turns it back and spins on from there.
    endingGem_->StartGemRotation();
    EXPECT_NEAR(engine::EulerAngles(endingGem_->transform().localRotation()).y, 0.0f, 0.01f);
    Seconds(0.5f);
    EXPECT_NEAR(SpinDegrees(), 45.0f, 0.5f);
    endingGem_->StopGemRotation();
    EXPECT_FALSE(endingGem_->IsSpinning());
    Seconds(0.5f);
    // Stopping puts the rotation back to identity instead of holding it at 45°, and the extra half
    // second shows that nothing turns it again.
    EXPECT_EQ(endingGem_->transform().localRotation(), engine::Identity());
}

TEST_F(GemManagerTest, TheFirstGemLightsPlaceZeroAndOpensTheManagerSet) {
    Start(0);
    EXPECT_EQ(LitPlaces(), 0);
    // The manager set and the customers that come once it is open.
    auto* background =
        world_->CreateGameObject("BackGroundManager")->AddComponent<BackGroundManager>();
    engine::GameObject* managerSet = world_->CreateGameObject("ManagerSet");
    managerSet->SetActive(false);
    background->_managerSet = managerSet;
    CharacterTemplates::Register(*world_);
    auto* customers =
        CharacterTemplates::BuildCustomerManager(*world_)->GetComponent<CustomerManager>();
    // All three must hold in the same frame, so the count from FramesUntil is that of the last one
    // to open.
    const auto opened = [&] {
        return managerSet->activeSelf() && !customers->moveList().empty() && GemButtonShown();
    };
    // Steps two frames itself, so the background and customer managers above are already running
    // when the stage is cleared.
    HookEndingVein();
    gems_->EndingGemSetting();
    EXPECT_EQ(endingGem_->GetComponent<engine::MeshFilter>()->sharedMesh, res_->GemMeshes[0]);
    ClearWithGemOnBack();
    EXPECT_EQ(dm_->StageNum(), 1);
    // The main camera follows the gem, which now belongs to the display.
    EXPECT_EQ(Follow(gm_->_mainCam), &endingGem_->transform());
    EXPECT_EQ(endingGem_->transform().parent(), &gems_->transform());

    // The flight takes two seconds and arcs: halfway through, the gem is more than one unit above
    // its target.
    const engine::Vec3 target = PlaceModel(0)->position();
    Seconds(1.0f);
    EXPECT_GT(endingGem_->transform().position().y, target.y + 1.0f);  // in the air
    Seconds(1.0f);
    EXPECT_NEAR(glm::distance(endingGem_->transform().position(), target), 0.0f, 1e-3f);
    EXPECT_FALSE(PlaceLit(0));
    // Shrinks for 0.5 s, then goes off and place 0 lights up and grows back.
    const int shrink = FramesUntil([&] { return !endingGem_->gameObject().activeSelf(); });
    EXPECT_EQ(shrink, 30);
    EXPECT_FALSE(endingGem_->IsSpinning());
    EXPECT_TRUE(PlaceLit(0));
    EXPECT_EQ(LitPlaces(), 1);
    // The place lights up at scale zero in the frame the gem goes off; the set, customers and
    // button wait until it has grown back, 30 frames later.
    EXPECT_EQ(PlaceModel(0)->localScale(), engine::Vec3(0.0f));
    EXPECT_FALSE(managerSet->activeSelf());
    EXPECT_TRUE(customers->moveList().empty());
    EXPECT_FALSE(GemButtonShown());
    const int grow = FramesUntil(opened);
    EXPECT_EQ(grow, 30);
    EXPECT_EQ(PlaceModel(0)->localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(Follow(gm_->_mainCam), &managerSet->transform()) << "the view goes to the set";

    // After a restart on stage 1, place 0 is lit at start.
    Start(PlayerPrefs::GetInt("StageNumber", 0));
    // Start was given the number read back from the store, so one lit place also proves that the
    // clear was saved.
    EXPECT_EQ(LitPlaces(), 1);
    EXPECT_TRUE(PlaceLit(0));
}

TEST_F(GemManagerTest, ClearingStageTwentyThreeFliesShapeThreeToPlaceThree) {
    Start(23);
    EXPECT_EQ(LitPlaces(), 20);
    HookEndingVein();
    gems_->EndingGemSetting();
    pc_->IsTouchStop = true;  // as through the clear walk
    ClearWithGemOnBack();
    Seconds(2.0f);
    EXPECT_NEAR(glm::distance(endingGem_->transform().position(), PlaceModel(3)->position()), 0.0f,
                1e-3f);
    // Covers 0.5 s of shrinking and 0.5 s of growing, with 0.1 s to spare.
    Seconds(1.1f);
    EXPECT_FALSE(endingGem_->gameObject().activeSelf());
    EXPECT_FALSE(pc_->IsTouchStop) << "the miner is given back the view and touch";
    EXPECT_EQ(LitPlaces(), 20);
}

TEST_F(GemManagerTest, ARandomGemPositionIsAPlaceOfTheClearedStagesOfThisRound) {
    struct Case {
        int stage;
        int places;  // draws come from places 0 .. places − 1
    };
    // The range is the stage mod 20, but at least one place: 25 gives 5, while 20 and 40 give 0
    // and so draw place 0 alone, although all 20 are lit.
    for (const Case c : {Case{0, 1}, Case{20, 1}, Case{40, 1}, Case{7, 7}, Case{25, 5}}) {
        SCOPED_TRACE(c.stage);
        Start(c.stage);
        std::set<int> drawn;
        for (int draw = 0; draw < 400; ++draw) {
            const engine::Vec3 p = gems_->GetRandomGemPosition();
            // Stays −1 when the point matches no place, which would then show up as the smallest
            // entry of the set.
            int hit = -1;
            for (int i = 0; i < 20; ++i)
                if (glm::distance(p, Place(i)->position()) < 1e-4f) hit = i;
            drawn.insert(hit);
        }
        // The right count together with smallest 0 and largest places − 1 means that each place in
        // the range was drawn, without gaps.
        EXPECT_EQ(static_cast<int>(drawn.size()), c.places);
        EXPECT_EQ(*drawn.begin(), 0);
        EXPECT_EQ(*drawn.rbegin(), c.places - 1);
    }
}

}  // namespace
