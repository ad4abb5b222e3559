// The handler list of taps and toggles: order, and lists changed by their own handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"

using engine::UIEvent;

namespace {

TEST(UIEventTest, AHandlerRemovingItselfRunsThisOnceAndTheOthersStillRun) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the handler that captures it by reference, so the handler reads the id that
    // AddListener returns later.
    UIEvent<int>::Id once = 0;
    event.AddListener([&](int n) { calls.push_back("a" + std::to_string(n)); });
    once = event.AddListener([&](int n) {
        calls.push_back("once" + std::to_string(n));
        // Removal takes effect at once: the count is already down to 2 while the handler still
        // runs, and a second removal of the same id reports false.
        EXPECT_TRUE(event.RemoveListener(once));
        EXPECT_FALSE(event.RemoveListener(once));
        EXPECT_EQ(event.listenerCount(), 2);
        calls.push_back("once still here" + std::to_string(n));  // its captures live on
    });
    event.AddListener([&](int n) { calls.push_back("c" + std::to_string(n)); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a1", "once1", "once still here1", "c1", "a2", "c2"}));
    EXPECT_EQ(event.listenerCount(), 2);
}

TEST(UIEventTest, HandlersAddedWhileItRunsWaitAndTheRunningOneKeepsItsState) {
    UIEvent<> event;
    std::vector<std::string> calls;
    const std::string tag = "a text too long to be kept inside the handler itself";
    bool added = false;
    // The tag is captured by copy so that the text lives in the handler. If growth of the list
    // moved or destroyed the running handler, the push after the loop would show it.
    event.AddListener([&, tag] {
        // Enough new handlers that the list must grow under the running one.
        for (int i = 0; i < 100 && !added; ++i)
            event.AddListener([&calls] { calls.push_back("late"); });
        added = true;
        calls.push_back(tag);
    });
    event.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{tag});
    calls.clear();
    event.Invoke();
    // The first handler pushes the tag again and the 100 waiting ones now run, giving 101; the
    // flag keeps it from adding more.
    EXPECT_EQ(calls.size(), 101u);
    EXPECT_EQ(event.listenerCount(), 101);
}

TEST(UIEventTest, RunsInsideARunSeeTheListAsItIsThen) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    UIEvent<int>::Id second = 0;
    event.AddListener([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        if (depth == 0) {
            // Order for depth 0: first0, then the inner run gives first1 and second1, which
            // removes the second handler. Back in the outer run that handler is gone, and the late
            // one was added too recently to run.
            event.Invoke(1);  // removes `second`: the outer run skips it too
            event.AddListener([&](int d) { calls.push_back("late" + std::to_string(d)); });
        }
    });
    second = event.AddListener([&](int depth) {
        calls.push_back("second" + std::to_string(depth));
        event.RemoveListener(second);
    });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "second1"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

TEST(UIEventTest, RemovingAllWhileItRunsStopsTheRunAndLeavesWhatIsAddedAfter) {
    UIEvent<> event;
    std::vector<std::string> calls;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveAllListeners();
        EXPECT_EQ(event.listenerCount(), 0);
        event.AddListener([&] { calls.push_back("new"); });
    });
    event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    // The second handler was removed before its turn, and the new one waits for the next run.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "new"}));
    EXPECT_EQ(event.listenerCount(), 1);
}

TEST(UIEventTest, AHandlerThatThrowsLeavesTheListUsable) {
    UIEvent<> event;
    int runs = 0;
    UIEvent<>::Id thrower = 0;
    // The id is removed before the throw, so the first run ends early with runs at 0. The next run
    // must work as usual and bring it to 1.
    thrower = event.AddListener([&] {
        event.RemoveListener(thrower);
        throw 1;
    });
    event.AddListener([&] { ++runs; });
    EXPECT_THROW(event.Invoke(), int);
    event.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(event.listenerCount(), 1);
}

}  // namespace
