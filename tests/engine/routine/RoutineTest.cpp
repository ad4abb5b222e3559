/*
 * Checks how coroutine routines started on a component are driven, frame by frame, through a
 * World. Tests start routines on one host, step the world a set number of frames and compare a log
 * or a counter that the routine bodies write through pointers. A routine runs inside
 * StartCoroutine up to its first wait, so its first entry or tick is there before a frame has
 * passed, and the expected counts build on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { host = world.CreateGameObject("host")->AddComponent<Host>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(Time::kFixedStep);
    }
    World world;
    Host* host = nullptr;
    std::vector<std::string> log;
};

// mark is taken by value because a coroutine copies its parameters into its own frame; a reference
// would dangle once the caller's temporary is gone. log points into the fixture and has to outlive
// the routine.
Routine WaitThenMark(std::vector<std::string>* log, float seconds, std::string mark) {
    log->push_back("begin");
    co_await WaitForSeconds(seconds);
    log->push_back(mark);
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesWhenTheWaitIsOver) {
    host->StartCoroutine(WaitThenMark(&log, 0.05f, "after"));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 3 × 1/60 s = 0.05 s
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after"}));
}

Routine RealTime(std::vector<std::string>* log) {
    co_await WaitForSecondsRealtime(0.1f);
    log->push_back("real");
}

TEST_F(RoutineTest, GameTimeWaitsStallAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    host->StartCoroutine(WaitThenMark(&log, 0.1f, "game"));
    host->StartCoroutine(RealTime(&log));
    Time::timeScale = 0.0f;
    // 20 frames are about 0.33 s of unscaled time, past the 0.1 s real-time wait, while the game
    // clock gains 20 × 0.
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "real"}));
    Time::timeScale = 1.0f;
    // 0.1 s is six steps of 1/60 s; the seventh leaves room for float rounding.
    Frames(7);
    EXPECT_EQ(log.back(), "game");
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child-begin");
    co_await NextFrame();
    log->push_back("child-end");
}

Routine Parent(std::vector<std::string>* log) {
    co_await Child(log);
    log->push_back("parent-after");
    co_await Child(log);
    log->push_back("parent-end");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    auto handle = host->StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"child-begin"}));
    Frames(1);
    // One frame carries the whole chain: the first child ends, the parent goes on at once and
    // starts the second child, which runs to its own wait.
    EXPECT_EQ(
        log, (std::vector<std::string>{"child-begin", "child-end", "parent-after", "child-begin"}));
    Frames(1);
    EXPECT_EQ(log.back(), "parent-end");
    EXPECT_FALSE(handle.IsRunning());
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StopsByHandleByStopAllAndWithItsObject) {
    int a = 0, b = 0, c = 0;
    auto ha = host->StartCoroutine(Forever(&a));
    host->StartCoroutine(Forever(&b));
    Frames(2);
    host->StopCoroutine(ha);
    Frames(2);
    // One tick at the start and one for each of two frames; b gets two more frames before it is
    // stopped, so 1 + 4 = 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(b, 5);

    host->StartCoroutine(Forever(&c));
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(c, 1);  // a deactivated object's routine never resumes
    EXPECT_EQ(world.routines().Count(), 0);
}

Routine NestedForever(int* ticks) {
    co_await Forever(ticks);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsANestedRoutine) {
    int ticks = 0;
    host->StartCoroutine(NestedForever(&ticks));
    Frames(1);
    world.Destroy(&host->gameObject());
    Frames(3);
    // One tick at the start and one in the single frame before Destroy; the awaited inner routine
    // ends with the outer one.
    EXPECT_EQ(ticks, 2);
}

Routine StopsItself(Host* host, int* ticks) {
    ++*ticks;
    // Stops the routine while its body is still running, before it has reached a wait; the body
    // runs on to the co_await and stays there.
    host->StopAllCoroutines();
    co_await NextFrame();
    ++*ticks;
}

TEST_F(RoutineTest, ARoutineThatStopsItselfNeverResumes) {
    int ticks = 0;
    host->StartCoroutine(StopsItself(host, &ticks));
    Frames(3);
    EXPECT_EQ(ticks, 1);
}

Routine UntilFlag(bool* flag, std::vector<std::string>* log) {
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("until");
    co_await WaitForEndOfFrame();
    log->push_back("eof");
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndEndOfFrameResumesThatFrame) {
    bool flag = false;
    host->StartCoroutine(UntilFlag(&flag, &log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "eof"}));
}

Routine EndsOfFrames(std::vector<std::string>* log, int times) {
    for (int i = 0; i < times; ++i) {
        co_await WaitForEndOfFrame();
        log->push_back("eof" + std::to_string(Time::frameCount));
    }
}

Routine EndOfFrameAfterFrames(std::vector<std::string>* log, int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    co_await WaitForEndOfFrame();
    log->push_back("late" + std::to_string(Time::frameCount));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeOnTheirFrameAfterFramesWithoutAny) {
    // Started between frames, awaited again in the end-of-frame pass, and awaited from a
    // frame's routine step after a frame in which no routine waited for the end of frame.
    host->StartCoroutine(EndsOfFrames(&log, 3));
    host->StartCoroutine(EndOfFrameAfterFrames(&log, 4));
    Frames(6);
    // The second routine wakes in frame 4 and joins that same frame's end; frames 5 and 6 have
    // nothing to resume.
    EXPECT_EQ(log, (std::vector<std::string>{"eof1", "eof2", "eof3", "late4"}));
}

Routine AwaitHandle(RoutineHandle h, std::vector<std::string>* log) {
    co_await h;
    log->push_back("other-done");
}

TEST_F(RoutineTest, AwaitingAStartedRoutineHandleWaitsForItsEnd) {
    auto h = host->StartCoroutine(WaitThenMark(&log, 0.1f, "first"));
    host->StartCoroutine(AwaitHandle(h, &log));
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "first", "other-done"}));
}

TEST_F(RoutineTest, ASharedWaitObjectServesManyRoutines) {
    static const WaitForSeconds shared(0.1f);
    struct R {
        static Routine Use(int* n) {
            co_await shared;
            ++*n;
        }
    };
    int n = 0;
    host->StartCoroutine(R::Use(&n));
    Frames(3);
    host->StartCoroutine(R::Use(&n));
    Frames(3);
    // The first wait ends at frame 6 and the second, begun at frame 3, at frame 9, so progress has
    // to be kept per routine and not in the shared object.
    EXPECT_EQ(n, 1);
    Frames(3);
    EXPECT_EQ(n, 2);
}

}  // namespace
