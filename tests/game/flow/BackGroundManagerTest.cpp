/*
 * Checks how the ground changes with the stage: floor size and textures, the end bridge, the
 * walkable surface, the walkway, the water and the manager set. Each test builds a fresh scene for
 * a saved stage number and then calls the background manager, letting time pass where something is
 * animated. At a stage's end ClearSaveData has to come before UnlinkEndBridge, because unlinking
 * lays out the ground for the stage number it finds.
 */
#include "game/flow/BackGroundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/characters/CustomerManager.h"
#include "game/player/MovingWalk.h"
#include "game/player/PlayerController.h"
#include "game/scene/CharacterTemplates.h"
#include "game/services/CustomReviewManager.h"
#include "support/SceneryWorld.h"

using engine::PlayerPrefs;
using engine::Vec2;
using engine::Vec3;
using testsupport::SceneryWorld;

namespace {

class BackGroundManagerTest : public testsupport::SceneryWorldTest {
protected:
    SceneryWorld& Start(int stage, int floorTextures = 5) {
        // Saved before the scene is built, so that its objects find the stage number when they
        // start.
        PlayerPrefs::SetInt("StageNumber", stage);
        NewScene(floorTextures);
        // The parts the manager set's opening reaches: the customers, the avatar's
        // controller (touch) and the store review.
        engine::World& w = *scene_->world;
        CharacterTemplates::Register(w);
        customers_ = CharacterTemplates::BuildCustomerManager(w)->GetComponent<CustomerManager>();
        controller_ = w.CreateGameObject("PlayerController")->AddComponent<PlayerController>();
        w.CreateGameObject("CustomReviewManager")->AddComponent<CustomReviewManager>();
        // A line left by an earlier scene of the same test would make ReviewAsked true for this
        // one.
        engine::Log::ClearLines();
        scene_->Step();
        return *scene_;
    }
    std::string MainTex(const std::shared_ptr<engine::Material>& m) const {
        auto t = m->mainTexture;
        return t ? t->name : "none";
    }
    // The floor texture shown on every main floor material and beyond the end bridge, after
    // checking the emission maps match.
    std::pair<std::string, std::string> FloorTextures() const {
        BackGroundManager* bg = scene_->background;
        // The main floor materials must all show one texture, which lets a single name stand for
        // them in the result.
        for (const auto& m :
             {bg->_mainFloorMat1, bg->_mainFloorMat1_1, bg->_mainFloorMat2, bg->_endFloorMat}) {
            EXPECT_EQ(m->mainTexture, m->emissionMap) << m->name;
        }
        EXPECT_EQ(MainTex(bg->_mainFloorMat1), MainTex(bg->_mainFloorMat2));
        EXPECT_EQ(MainTex(bg->_mainFloorMat1_1), MainTex(bg->_mainFloorMat2));
        return {MainTex(bg->_mainFloorMat2), MainTex(bg->_endFloorMat)};
    }
    // How far an agent gets walking straight along +z from `from` for `distance` units.
    float WalkZ(Vec3 from, float distance) {
        auto* agent =
            scene_->world->CreateGameObject("Walker")->AddComponent<engine::NavMeshAgent>();
        EXPECT_TRUE(agent->Warp(from));
        // Steps of 0.2 add up to the distance. The agent cannot leave the walkable surface, so a
        // gap shows as a z short of start plus distance.
        for (int step = 0; static_cast<float>(step) * 0.2f < distance; ++step)
            agent->Move(Vec3(0.0f, 0.0f, 0.2f));
        const float z = agent->transform().position().z;
        // Removed, so that it does not stand in the way of a later walk in the same scene.
        scene_->world->Destroy(&agent->gameObject());
        return z;
    }

    static bool ReviewAsked() {
        // The request leaves no other trace here than its log line.
        return testsupport::LogCapture::Has("StoreReview: no review dialog is requested");
    }

    CustomerManager* customers_ = nullptr;
    PlayerController* controller_ = nullptr;
};

TEST_F(BackGroundManagerTest, TheFloorAndTheEndBridgeFollowTheStageRow) {
    struct Case {
        int stage;
        float x, z;
    };
    // Stage 10 has the size of stage 0 and stage 29 that of stage 9, as rows repeating after ten
    // would give. For stage 9 the floor is 20 long, so its middle is at 10, the bridge at 20 + 16
    // = 36 and the walk target at 19.5.
    for (const Case& c : {Case{0, 16, 16}, Case{9, 20, 20}, Case{10, 16, 16}, Case{29, 20, 20}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        SceneryWorld& s = Start(c.stage);
        BackGroundManager* bg = s.background;
        EXPECT_EQ(bg->mainFloor()->localScale(), Vec3(c.x, 2.0f, c.z));
        // The floor starts at z 0 and is placed by its middle, hence half its length.
        EXPECT_FLOAT_EQ(bg->mainFloor()->position().z, c.z / 2.0f);
        EXPECT_FLOAT_EQ(bg->endBridge()->position().z, c.z + 16.0f);
        EXPECT_EQ(bg->_mainFloorMat2->GetTextureScale("_MainTex"), Vec2(c.x, c.z) * 0.25f);
        EXPECT_FLOAT_EQ(bg->GetClearMoveTargetPosZ(), c.z - 0.5f);
        // The floor mesh spans one unit per scale unit: its far edge is the floor length.
        const Vec3 far = bg->mainFloor()->TransformPoint(Vec3(0.5f, 0.0f, 0.5f));
        EXPECT_FLOAT_EQ(far.z, c.z);
        EXPECT_FLOAT_EQ(far.x, c.x / 2.0f);
    }
}

TEST_F(BackGroundManagerTest, StageSevenShowsTheNextLookBeyondTheBridgeUntilItsClearWalk) {
    SceneryWorld& s = Start(7);
    // The first name is the floor underfoot, the second the ground beyond the bridge, which
    // already has the look of stage 8.
    EXPECT_EQ(FloorTextures(), std::make_pair(std::string("floor2"), std::string("floor3")));
    EXPECT_FALSE(s.background->moveBridge()->activeSelf());

    s.data->ClearSaveData();  // the stage's end: stage number 8
    s.background->UnlinkEndBridge();
    // Now the floor takes the new look too, so both sides match while the miner walks across.
    EXPECT_EQ(FloorTextures(), std::make_pair(std::string("floor3"), std::string("floor3")));
    EXPECT_TRUE(s.background->moveBridge()->activeSelf());
    EXPECT_FLOAT_EQ(s.background->endBridge()->position().z, 36.0f);

    s.background->MoveBridgeOff();
    // With the walk over, the far side moves on to the look that follows.
    EXPECT_EQ(FloorTextures(), std::make_pair(std::string("floor3"), std::string("floor4")));
    EXPECT_FALSE(s.background->moveBridge()->activeSelf());
}

TEST_F(BackGroundManagerTest, NoFloorTexturesLeaveTheFloorsAsTheyAre) {
    // With no textures the look is left alone, but the size of stage 3, 16 by 20, must still be
    // applied.
    SceneryWorld& s = Start(3, 0);
    EXPECT_EQ(s.background->_mainFloorMat2->mainTexture, nullptr);
    EXPECT_EQ(s.background->mainFloor()->localScale(), Vec3(16.0f, 2.0f, 20.0f));
}

TEST_F(BackGroundManagerTest, TheLinkedBridgeLetsAnAgentWalkOntoTheEndingArea) {
    SceneryWorld& s = Start(0);
    BackGroundManager* bg = s.background;
    // From the middle of the floor toward the ending vein at z 34.
    EXPECT_LT(WalkZ(Vec3(0.0f, 0.0f, 12.0f), 20.0f), 16.0f);

    bg->LinkEndBridge();
    EXPECT_TRUE(s.bridgeCam->activeSelf());
    EXPECT_FLOAT_EQ(s.bridgeCam->transform().position().z, 7.0f);
    s.Seconds(1.0f);
    // Half way in time, in-sine has covered 1 − cos(π/4) of the way.
    EXPECT_NEAR(bg->endBridge()->position().z, 32.0f - 2.0f * (1.0f - std::cos(0.785398f)), 0.05f);
    // The walkable surface is rebuilt when the bridge has arrived, so halfway through the slide
    // the gap is still there.
    EXPECT_LT(WalkZ(Vec3(0.0f, 0.0f, 12.0f), 20.0f), 16.0f);  // not rebuilt yet
    // Just past the end of the two-second slide.
    s.Seconds(1.05f);
    EXPECT_FLOAT_EQ(bg->endBridge()->position().z, 30.0f);
    EXPECT_FALSE(s.bridgeCam->activeSelf());
    EXPECT_GT(WalkZ(Vec3(0.0f, 0.0f, 12.0f), 20.0f), 31.5f);

    // The next stage's floor is longer; the unlinked bridge opens the gap again.
    s.data->ClearSaveData();
    // Stage 1 has a floor 20 long, so the bridge goes to 20 + 16 = 36, and a walk that could reach
    // 38 stops at the floor's edge again.
    bg->UnlinkEndBridge();
    EXPECT_FLOAT_EQ(bg->endBridge()->position().z, 36.0f);
    EXPECT_LT(WalkZ(Vec3(0.0f, 0.0f, 12.0f), 26.0f), 20.0f);
    // The base area and the floor are one walkable surface across the start line.
    EXPECT_GT(WalkZ(Vec3(0.0f, 0.0f, -10.0f), 15.0f), 4.5f);
}

TEST_F(BackGroundManagerTest, UnlinkingClosesTheWalkway) {
    PlayerPrefs::SetInt("MovingSkill", 2);
    SceneryWorld& s = Start(4);
    // Must hold first, or the zero after the unlinking would prove nothing.
    ASSERT_EQ(MovingWalk::instance->movingCount(), 2);
    s.data->ClearSaveData();
    s.background->UnlinkEndBridge();
    EXPECT_EQ(MovingWalk::instance->movingCount(), 0);
    EXPECT_FALSE(s.scenery.movingWalk->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(BackGroundManagerTest, TheManagerSetOpensAtStartFromStageOne) {
    for (int stage : {0, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        SceneryWorld& s = Start(stage);
        EXPECT_EQ(s.scenery.managerSet->activeSelf(), stage > 0);
        EXPECT_EQ(s.scenery.revenueZone->activeSelf(), stage > 0);
        // The first customer is on the way after a single step, so an empty list means that none
        // were started.
        EXPECT_EQ(customers_->moveList().size(), stage > 0 ? 1u : 0u) << "customers come";
    }
}

TEST_F(BackGroundManagerTest, TheWaterSurfacesDriftApartAndBack) {
    SceneryWorld& s = Start(0);
    auto w1 = s.background->water1();
    auto w2 = s.background->water2();
    ASSERT_TRUE(w1 && w2);
    // Each surface animates a copy of its own, not the scene's material.
    auto* r1 =
        s.background->transform().GetChild(6)->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(r1->sharedMaterial, w1);
    EXPECT_NE(w1, w2);
    // The surfaces start at opposite ends and cross: on its own axis one goes from -0.2 to 0.2 in
    // eight seconds, through 0 at four, while the other goes from 0.2 to -0.2.
    EXPECT_NEAR(w1->GetTextureOffset("_MainTex").x, -0.2f, 0.001f);
    EXPECT_NEAR(w2->GetTextureOffset("_MainTex").y, 0.2f, 0.001f);
    s.Seconds(4.0f);
    EXPECT_NEAR(w1->GetTextureOffset("_MainTex").x, 0.0f, 0.01f);
    s.Seconds(4.0f);
    EXPECT_NEAR(w1->GetTextureOffset("_MainTex").x, 0.2f, 0.001f);
    EXPECT_NEAR(w2->GetTextureOffset("_MainTex").y, -0.2f, 0.001f);
    // At sixteen seconds the other axis of each surface is looked at, again with opposite signs.
    s.Seconds(8.0f);
    EXPECT_NEAR(w1->GetTextureOffset("_MainTex").y, -0.2f, 0.001f);
    EXPECT_NEAR(w2->GetTextureOffset("_MainTex").x, 0.2f, 0.001f);
}

TEST_F(BackGroundManagerTest, TheFirstOpeningGrowsTheSetAndAsksForAReviewOnce) {
    // The second round begins with the review already asked for, and must not ask again.
    for (int asked : {0, 1}) {
        SCOPED_TRACE("IsReview " + std::to_string(asked));
        PlayerPrefs::SetInt("IsReview", asked);
        SceneryWorld& s = Start(1);
        ASSERT_EQ(customers_->moveList().size(), 1u) << "customers came at the start";
        controller_->IsTouchStop = true;
        // Stage 1 opens the set at the start, so it is hidden by hand to play the first opening.
        s.scenery.managerSet->SetActive(false);
        s.background->FirstManagerSetOpen();
        EXPECT_TRUE(s.scenery.managerSet->activeSelf());
        // The scale drops to zero within the call, so the set is not seen at full size before it
        // grows.
        EXPECT_EQ(s.scenery.managerSet->transform().localScale(), Vec3(0.0f));
        s.Seconds(0.5f);
        EXPECT_GT(s.scenery.managerSet->transform().localScale().x, 1.0f);  // out-back overshoot
        EXPECT_FALSE(s.gemCam->activeSelf());
        // Time since the opening: 0.85 s here, with the gem camera on, 1.05 s when the set has
        // settled at full size, and 2.35 s when the camera is off and touch works again.
        s.Seconds(0.35f);
        EXPECT_TRUE(s.gemCam->activeSelf());
        s.Seconds(0.2f);
        EXPECT_EQ(s.scenery.managerSet->transform().localScale(), Vec3(1.0f));
        EXPECT_TRUE(controller_->IsTouchStop);
        s.Seconds(1.3f);
        EXPECT_FALSE(s.gemCam->activeSelf());
        EXPECT_FALSE(controller_->IsTouchStop) << "the view is handed back to the miner";
        s.Seconds(1.5f);
        // The flag is 1 in both rounds, so it cannot tell whether a request was made; the log line
        // below does.
        EXPECT_EQ(PlayerPrefs::GetInt("IsReview", 0), 1);
        s.Seconds(2.0f);  // the review request answers two seconds later
        EXPECT_EQ(ReviewAsked(), asked == 0);
        // The customers already came at the start, so the opening must not start them a second
        // time.
        EXPECT_EQ(customers_->spawnCount(), 1) << "started once";
    }
}

}  // namespace
