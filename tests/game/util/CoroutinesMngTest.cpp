/*
 * Checks delayed actions, named loops and condition waits, run either by the CoroutinesMng
 * component or, through CoroutinesOnComponent, by a component the caller hands over. Both refuse a
 * second loop under a name in use and report refusals and stops as error log lines, which the
 * tests compare word for word. Time moves in frames of 1/60 s, so 0.1 s is 6 frames and each count
 * can be worked out by hand. The keys of the runner live in the object, those of the other helper
 * in a static table shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/util/CoroutinesMng.h"
#include "game/util/CoroutinesOnComponent.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// An empty component, needed only as an owner for routines.
struct Worker : Component {};

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = world.CreateGameObject("CoroutinesMng")->AddComponent<CoroutinesMng>();
        worker = world.CreateGameObject("worker")->AddComponent<Worker>();
    }
    // The table is static and outlives the world. A name left in it would make a later test's loop
    // of that name be refused as a duplicate.
    void TearDown() override { CoroutinesOnComponent::DicLoopKeys.clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(Time::kFixedStep);
    }
    // The texts of the error lines captured so far, oldest first, so back() is the latest one.
    static std::vector<std::string> Errors() {
        return testsupport::LogCapture::Texts(LogLevel::Error);
    }

    // Declared before the world, so it is built first and destroyed last and is still there for
    // lines logged while the world is torn down.
    testsupport::LogCapture log_;
    World world;
    // Both pointers are borrowed from the world and dangle once their object has been destroyed
    // and a frame has run.
    CoroutinesMng* runner = nullptr;
    Worker* worker = nullptr;
    int runs = 0;
};

TEST_F(ScheduleTest, TheFirstRunnerIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(CoroutinesMng::instance, runner);
    auto* second = world.CreateGameObject("second")->AddComponent<CoroutinesMng>();
    EXPECT_EQ(CoroutinesMng::instance, runner);
    Destroy(&runner->gameObject());
    Frames(1);
    // The second runner is still alive, but it does not move up: the instance becomes null.
    EXPECT_EQ(CoroutinesMng::instance, nullptr);
    Destroy(&second->gameObject());
    Frames(1);
}

TEST_F(ScheduleTest, TheCoroutinesMngLoopAndStopLines) {
    runner->StartScheduleLoop("gold", 0.1f, [this] { ++runs; });
    // Refused because the name is taken. The step of 100 would make it obvious in the count if
    // this action ever ran.
    runner->StartScheduleLoop("gold", 0.1f, [this] { runs += 100; });
    runner->StopScheduleLoop("never");
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "已经包含该gold的循环协成,请检查代码是否有误",
                            "暂停该never协成失败,不存在此协成或此协成已经暂停",
                        }));
    // A loop waits first and acts afterwards, so the passes fall on frames 6, 12 and 18.
    Frames(18);  // 0.3 s: three passes of the one loop
    EXPECT_EQ(runs, 3);
    Frames(3);
    // Frame 21, halfway through the wait that ends on frame 24. The key goes at once, but the
    // routine notices only after that wait and its action.
    runner->StopScheduleLoop("gold");  // in the middle of a wait
    EXPECT_TRUE(runner->LoopKeys.empty());
    Frames(2);
    EXPECT_EQ(runs, 3);
    Frames(1);  // that wait's action still runs, then the next pass ends the loop
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(Errors().back(), "暂停该gold协成");
    Frames(30);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(world.routines().Count(runner), 0);
    runner->StopScheduleLoop("gold");
    EXPECT_EQ(Errors().back(), "暂停该gold协成失败,不存在此协成或此协成已经暂停");
}

TEST_F(ScheduleTest, ALoopMayStopItselfFromItsAction) {
    runner->StartScheduleLoop("self", 0.05f, [this] {
        // The second pass drops the key from inside the action, and the loop must end cleanly
        // after it. Passes come every 3 frames, so 30 frames would otherwise give 10.
        if (++runs == 2) runner->StopScheduleLoop("self");
    });
    Frames(30);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"暂停该self协成"}));
}

TEST_F(ScheduleTest, RealTimeSchedulesRunWhileTheTimeScaleIsZero) {
    int real = 0;
    int game = 0;
    // The last argument selects the clock: true counts real time, the default counts scaled game
    // time.
    runner->StartSchedule(
        1.25f, [&] { ++real; }, true);
    runner->StartSchedule(1.25f, [&] { ++game; });
    Time::timeScale = 0.0f;
    Frames(74);
    EXPECT_EQ(real, 0);
    Frames(1);  // 75 × 1/60 s = 1.25 s
    EXPECT_EQ(real, 1);
    Frames(200);
    EXPECT_EQ(game, 0);
    Time::timeScale = 1.0f;
    // The 275 frozen frames counted for nothing, so the game schedule still needs its full 75.
    Frames(75);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(ScheduleTest, ConditionRunsItsActionOnceOnTheFirstFrameItHolds) {
    bool open = false;
    runner->Schedile_Untils([&] { return open; }, [this] { ++runs; });
    runner->Schedile_Untils([] { return true; }, nullptr);  // a missing action is skipped
    Frames(10);
    EXPECT_EQ(runs, 0);
    open = true;
    // The condition is asked again each frame, and the action runs in the frame that finds it
    // true.
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(10);
    EXPECT_EQ(runs, 1);
}

TEST_F(ScheduleTest, DeactivatingTheRunnerDropsItsWorkUnrun) {
    runner->StartSchedule(0.1f, [this] { ++runs; });
    runner->StartScheduleLoop("loop", 0.1f, [this] { ++runs; });
    runner->gameObject().SetActive(false);
    // Switching the object on again does not bring back what was dropped; both the single action
    // and the loop are gone for good.
    runner->gameObject().SetActive(true);
    Frames(60);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(world.routines().Count(runner), 0);
}

TEST_F(ScheduleTest, LoopsOnAComponentLiveAndDieWithIt) {
    using C = CoroutinesOnComponent;
    C::StartScheduleLoop(worker, "spin", 0.1f, [this] { ++runs; });
    C::StartScheduleLoop(worker, "spin", 0.1f, [this] { ++runs; });
    C::StopScheduleLoop("missing");
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "已经包含该spin的循环协成,请检查代码是否有误",
                            "暂停该missing协成失败,不存在此协成或此协成已经暂停",
                        }));
    Frames(12);
    EXPECT_EQ(runs, 2);
    // Frame 15; the wait under way ends on frame 18, which is the third run.
    Frames(3);
    C::StopScheduleLoop("spin");  // mid-wait: the action runs once more, then the line
    Frames(3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Errors().back(), "暂停该spin协成");
    Frames(30);
    EXPECT_EQ(runs, 3);

    C::StartScheduleLoop(worker, "tick", 0.1f, [this] { ++runs; });
    int once = 0;
    C::StartSchedule(worker, 0.5f, [&] { ++once; });
    Destroy(&worker->gameObject());
    Frames(60);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(C::DicLoopKeys.count("tick"), 1u);  // stays until stopped
    // The line about a stop is written by the loop itself as it ends. This loop died with its
    // component, so stopping it only clears the key and adds no line.
    const auto errors = Errors().size();
    C::StopScheduleLoop("tick");
    EXPECT_EQ(Errors().size(), errors);
    EXPECT_TRUE(C::DicLoopKeys.empty());
}

TEST_F(ScheduleTest, ALoopStoppedAndStartedAgainInOneWaitNeverRevivesTheOldOne) {
    using C = CoroutinesOnComponent;
    int oldRuns = 0;
    int newRuns = 0;
    runner->StartScheduleLoop("mng", 0.1f, [&] { ++oldRuns; });
    C::StartScheduleLoop(worker, "comp", 0.1f, [&] { ++oldRuns; });
    // Half of the first wait. The stop and the new start both fall inside it, so the old loop
    // wakes on frame 6 and finds its name in use again. Looking only at the name, it would carry
    // on beside the new one.
    Frames(3);
    runner->StopScheduleLoop("mng");
    runner->StartScheduleLoop("mng", 0.1f, [&] { ++newRuns; });
    C::StopScheduleLoop("comp");
    C::StartScheduleLoop(worker, "comp", 0.1f, [&] { ++newRuns; });
    Frames(60);
    // The old loops' waits end with their action once more and then the loops end; the
    // new ones run every 0.1 s from their own start.
    EXPECT_EQ(oldRuns, 2);
    // Two new loops, each with 60 / 6 = 10 passes.
    EXPECT_EQ(newRuns, 2 * 10);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"暂停该mng协成", "暂停该comp协成"}));
}

TEST_F(ScheduleTest, ALoopCannotStartOnAnInactiveComponentAndKeepsNoKey) {
    worker->gameObject().SetActive(false);
    CoroutinesOnComponent::StartScheduleLoop(worker, "idle", 0.1f, [this] { ++runs; });
    runner->gameObject().SetActive(false);
    runner->StartScheduleLoop("idle", 0.1f, [this] { ++runs; });
    // A refused start must leave no key behind, or the later start on the active component would
    // be turned away as a duplicate.
    EXPECT_TRUE(CoroutinesOnComponent::DicLoopKeys.empty());
    EXPECT_TRUE(runner->LoopKeys.empty());
    worker->gameObject().SetActive(true);
    CoroutinesOnComponent::StartScheduleLoop(worker, "idle", 0.1f, [this] { ++runs; });
    Frames(6);
    EXPECT_EQ(runs, 1);
}

}  // namespace
