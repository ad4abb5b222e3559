/*
 * Builds the game's scenery anew for each test and pins the parts of its layout that can be
 * checked from outside: child order, zone triggers and world positions. The zone test also runs
 * the physics, moving a small sphere into each zone in turn and reading which contacts were
 * logged. The other two tests look only at the objects as they stand after the build, without
 * stepping the world.
 */
#include "game/scene/Scenery.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/HatShop.h"
#include "game/player/MovingWalk.h"
#include "game/player/PickaxeShop.h"
#include "game/player/SellZone.h"
#include "game/player/UpgradeZone.h"
#include "support/PhysicsFixtures.h"
#include "support/SceneryWorld.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class SceneryTest : public testsupport::SceneryWorldTest {
protected:
    void SetUp() override { NewScene(); }
};

TEST_F(SceneryTest, TheBackgroundKeepsItsChildOrder) {
    const engine::Transform& t = scene_->scenery.background->transform();
    const char* names[] = {"Decor",    "BaseArea", "MainFloor", "EndBridge",  "MoveBridge",
                           "EndFloor", "Water1",   "Water2",    "ManagerSet", "RevenueZone"};
    // Stops the test on a wrong count, so the loop below never asks for a child that isn't there.
    // Since names are compared by index, a child inserted at the front would fail every later
    // position too.
    ASSERT_EQ(t.childCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.GetChild(i)->gameObject().name, names[i]);
    EXPECT_EQ(scene_->scenery.movingWalk->transform().childCount(), 5);
}

TEST_F(SceneryTest, AnAvatarWalkingIntoEachZoneMeetsItsTriggerAndComponent) {
    scene_->Step();
    // Asserted rather than expected, as the end of the test dereferences both instances.
    ASSERT_NE(SellZone::instance, nullptr);
    ASSERT_NE(UpgradeZone::instance, nullptr);
    struct Case {
        GameObject* zone;
        bool sellSide;
    };
    const auto& s = scene_->scenery;
    for (const Case& c : {Case{s.sellZone, true}, Case{s.upgradeZone, true},
                          Case{s.pickaxeShop, false}, Case{s.hatShop, false}}) {
        SCOPED_TRACE(c.zone->name);
        EXPECT_EQ(c.zone->tag, c.zone->name);
        EXPECT_EQ(c.zone->transform().position().x < 0.0f, c.sellSide);
        EXPECT_LT(c.zone->transform().position().z, 0.0f);
        testsupport::ContactLog log;
        // The feet start far off at z = -30 and are stepped there once, so the later move into the
        // zone is what brings the contact.
        GameObject* feet = testsupport::MakeObject(*scene_->world, "Feet", Vec3(0, 0.5f, -30));
        testsupport::AddSphere(feet, 0.3f, true);
        feet->AddComponent<testsupport::ContactRecorder>(log)->onEnter = [&](engine::Collider& o) {
            const GameObject& z = o.gameObject();
            const bool marked = z.GetComponent<SellZone>() || z.GetComponent<UpgradeZone>() ||
                                z.GetComponent<PickaxeShop>() || z.GetComponent<HatShop>();
            EXPECT_TRUE(marked);
        };
        scene_->Step();
        feet->transform().SetPosition(c.zone->transform().position() + Vec3(0, 0.5f, 0));
        scene_->Step();
        // The whole log must be this one line: a second contact at the same spot, or none, fails.
        EXPECT_EQ(log.lines, std::vector<std::string>{"Feet+" + c.zone->name});
        // Removed and stepped before the next pass, which makes its own feet and log.
        scene_->world->Destroy(feet);
        scene_->Step();
    }
    EXPECT_EQ(SellZone::instance->gameObject().name, "SellZone");
    EXPECT_EQ(UpgradeZone::instance->gameObject().name, "UpgradeZone");
}

TEST_F(SceneryTest, TheSellSideMarkersSitAtTheirWorldPositions) {
    const auto& s = scene_->scenery;
    EXPECT_EQ(s.sellPoint->transform().position(), Vec3(-3.55f, 2.14f, -2.547f));
    EXPECT_EQ(s.moneyPos->transform().position(), Vec3(-3.562f, 0.673f, -4.834f));
    EXPECT_EQ(s.moneyPile->transform().position(), Vec3(-2.3f, 0.0f, -4.7f));
    // The walkway runs from the back of the base area up to the start line.
    const Vec3 walk = s.movingWalk->transform().position();
    // Five segments, matching the five children counted above, must end at z = 0; with a segment
    // length of 2 the walk would have to start at z = -10.
    EXPECT_FLOAT_EQ(walk.z + 5 * MovingWalk::kSegmentLength, 0.0f);
    EXPECT_EQ(s.movingWalk->tag, "MovingWalk");
    EXPECT_GT(s.managerSet->transform().position().x, 0.0f);
    EXPECT_GT(s.revenueZone->transform().position().x, 0.0f);
}

}  // namespace
