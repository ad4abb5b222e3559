/*
 * Starts a scenery scene with a saved walkway level and checks that the open segments, the trigger
 * over them and the scrolling state agree. Each segment is 3 units long and the trigger runs from
 * the walkway's start, so level n means a length of 3n centred at half of that. A small recording
 * sphere shows whether something standing at a given distance is really touched.
 */
#include "game/player/MovingWalk.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/store/PlayerPrefs.h"
#include "support/PhysicsFixtures.h"
#include "support/SceneryWorld.h"

using engine::PlayerPrefs;
using engine::Vec3;
using testsupport::SceneryWorld;

namespace {

class MovingWalkTest : public testsupport::SceneryWorldTest {
protected:
    // The preferences have to be written before the scene is built, because the walkway takes its
    // level from them as it starts.
    SceneryWorld& Start(int movingSkill) {
        PlayerPrefs::SetInt("StageNumber", 2);
        PlayerPrefs::SetInt("MovingSkill", movingSkill);
        NewScene().Step();
        return *scene_;
    }
    engine::BoxCollider& Trigger() const {
        return *scene_->scenery.movingWalk->GetComponent<engine::BoxCollider>();
    }
    // One character per segment in child order, so "11000" means that the first two are open.
    std::string OpenSegments() const {
        std::string s;
        for (auto* seg : scene_->scenery.movingWalk->transform().children())
            s += seg->gameObject().activeSelf() ? '1' : '0';
        return s;
    }
    // A small trigger standing on the walkway `z` units past its start, recording contacts.
    engine::GameObject* Feet(float z) {
        auto* go = testsupport::MakeObject(*scene_->world, "Feet",
                                           Vec3(0.0f, 0.5f, Scenery::kWalkwayZ + z));
        testsupport::AddSphere(go, 0.3f, true);
        go->AddComponent<testsupport::ContactRecorder>(contacts_);
        return go;
    }

    testsupport::ContactLog contacts_;
};

TEST_F(MovingWalkTest, TheSavedLevelOpensItsSegmentsAndATriggerOverThem) {
    struct Case {
        int level;
        const char* open;
        float length;
    };
    // Level 2 gives a trigger 6 long centred at 3, level 5 one 15 long centred at 7.5.
    for (const Case& c : {Case{0, "00000", 0}, Case{2, "11000", 6}, Case{5, "11111", 15},
                          Case{9, "00000", 0}}) {  // no game stores level 9: damaged, read as 0
        SCOPED_TRACE("Moving level " + std::to_string(c.level));
        SceneryWorld& s = Start(c.level);
        EXPECT_EQ(OpenSegments(), c.open);
        EXPECT_EQ(Trigger().enabled(), c.length > 0);
        EXPECT_EQ(s.game->IsMovingWalkScrolling(), c.length > 0);
        // With no open segment the trigger is off, so its size and centre are of no interest.
        if (c.length == 0) continue;
        EXPECT_EQ(Trigger().size, Vec3(2.4f, 2.0f, c.length));
        EXPECT_EQ(Trigger().center, Vec3(0.0f, 0.0f, c.length / 2.0f));
    }
}

TEST_F(MovingWalkTest, ALevelUpLengthensTheTriggerByOneSegment) {
    SceneryWorld& s = Start(2);
    // The sphere spans 7.2 to 7.8, beyond the trigger's end at 6 but inside the 9 it reaches at
    // level 3.
    Feet(7.5f);  // on the third segment
    s.Step();
    EXPECT_TRUE(contacts_.lines.empty());
    MovingWalk::instance->OpenMovingWalk();
    s.Step();
    EXPECT_EQ(OpenSegments(), "11100");
    EXPECT_EQ(Trigger().size.z, 9.0f);
    EXPECT_TRUE(s.game->IsMovingWalkScrolling());
    // The whole log is compared, so a repeated or additional contact would fail too.
    EXPECT_EQ(contacts_.lines, std::vector<std::string>{"Feet+MovingWalk"});
}

TEST_F(MovingWalkTest, AfterAResetNothingOnTheWalkwaySpeedsUpUntilItReopens) {
    SceneryWorld& s = Start(3);
    MovingWalk::instance->ResetMovingWalk();
    EXPECT_EQ(OpenSegments(), "00000");
    EXPECT_EQ(MovingWalk::instance->movingCount(), 0);
    EXPECT_FALSE(Trigger().enabled());
    // The sphere is placed after the reset, at a spot the old trigger would have covered, so the
    // empty log shows that the trigger is really off.
    Feet(1.0f);
    s.Step();
    EXPECT_TRUE(contacts_.lines.empty());

    MovingWalk::instance->OpenMovingWalk();
    s.Step();
    // Opening counts from the reset level 0, so one segment opens and not the fourth.
    EXPECT_EQ(OpenSegments(), "10000");
    EXPECT_EQ(Trigger().size.z, 3.0f);
    EXPECT_EQ(contacts_.lines, std::vector<std::string>{"Feet+MovingWalk"});
}

}  // namespace
