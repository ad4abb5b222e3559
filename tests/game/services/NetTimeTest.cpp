/*
 * Runs the network clock component against HTTP servers on this machine while the device clock is
 * a variable of the test. The fixture feeds NetTime through its static members, the list of date
 * URLs and the device clock function, so both must be set before the component is created and put
 * back afterwards. Each test then steps frames of a headless world, waits for web requests between
 * them, and judges the outcome by the times returned, the lines logged and, in several tests, the
 * number of requests the server saw.
 */
#include "game/services/NetTime.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using testsupport::LocalHttpServer;

// 2024-03-01 12:00:00 UTC.
const Clock::time_point kServerTime = Clock::time_point(1709294400s);
// The same instant as kServerTime, written as an HTTP date; change the two together, because tests
// compare the parsed header with the number.
constexpr const char* kServerDate = "Fri, 01 Mar 2024 12:00:00 GMT";
// The device clock of these tests, 2030-01-01 12:00:00 UTC, moved by the test.
const Clock::time_point kDeviceStart = Clock::time_point(1893456000s + 12h);
// The base read from it when the component starts, on the first frame.
const Clock::time_point kDeviceBase =
    kDeviceStart - std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(engine::Time::kFixedStep));

class NetTimeTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = kDeviceStart;
        // The lambda reads device_ at every call, so a test moves the clock by assigning to
        // device_. It captures the fixture, while deviceClock is static and outlives it, which is
        // why TearDown() must replace it.
        NetTime::deviceClock = [this] { return device_; };
    }
    void TearDown() override {
        // The world goes first, so the component no longer exists when its static inputs change.
        world_.reset();
        NetTime::dateUrls.clear();
        NetTime::deviceClock = [] { return Clock::now(); };
    }

    // The URLs are stored before the component is added, since it may ask as soon as it starts. A
    // second call in the same test replaces the previous world, which is gone before the new
    // component is added.
    NetTime* Make(std::vector<std::string> urls) {
        NetTime::dateUrls = std::move(urls);
        world_ = std::make_unique<engine::World>();
        return world_->CreateGameObject("NetTime")->AddComponent<NetTime>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world_->Step(engine::Time::kFixedStep);
    }
    // Frames stepped, letting requests finish between them, until `done` holds.
    template <class F>
    bool StepUntil(F done, int limit = 300) {
        // Checks after the wait and before the step, so no further frame runs once the condition
        // holds. After `limit` frames the condition gets one last look.
        for (int i = 0; i < limit; ++i) {
            world_->Get<engine::WebRequests>().WaitAll(20);
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The frame after the wait lets the component handle the finished requests before the test
    // checks anything.
    void FinishRequests() {
        world_->Get<engine::WebRequests>().WaitAll(5000);
        Step();
    }
    static int LinesStarting(const std::string& start) {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // and not a search.
        for (const auto& l : engine::Log::Lines())
            n += l.text.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

    testsupport::LogCapture log_;
    Clock::time_point device_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(NetTimeTest, AServerDateBecomesTheClockAndTheDeviceClockNoLongerMatters) {
    LocalHttpServer server(LocalHttpServer::WithDate(kServerDate));
    ASSERT_TRUE(server.ok());
    NetTime* t = Make({server.url("/getTime")});
    EXPECT_EQ(NetTime::Instance, t);
    ASSERT_TRUE(StepUntil([t] { return t->IsGetInitDateTime; }));
    EXPECT_EQ(LinesStarting("getting datetime from url : " + server.url("/getTime")), 1);
    EXPECT_EQ(LinesStarting("get datetime "), 1);

    // Taken right after the date was accepted, so the clock should read the server's noon plus
    // whatever real time passes from here: about 12:00:10 after 600 frames.
    const double answeredAt = engine::Time::realtimeSinceStartup;
    Step(600);  // ten seconds of real time
    // A result still tied to the device clock would now be off by 1000 hours, far beyond the
    // hundredth of a second allowed below.
    device_ += 1000h;
    NetTime::DateTime now;
    ASSERT_TRUE(t->TryGetTimeNow(now));
    const double expected = std::chrono::duration<double>(kServerTime.time_since_epoch()).count() +
                            engine::Time::realtimeSinceStartup - answeredAt;
    EXPECT_NEAR(std::chrono::duration<double>(now.time_since_epoch()).count(), expected, 0.01);
    EXPECT_LE(std::chrono::abs(t->GetTimeNow() - now), 1ms);
    EXPECT_EQ(t->GetTimeToday(), NetTime::StartOfDay(now));
    // No more cycles once a date has been read.
    Step(800);
    // The 600 and 800 frames make over 23 seconds, several six-second cycles, so any repeated
    // request would have raised the count.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(NetTimeTest, WhenNoServerAnswersTheDeviceClockIsUsedAndEachCycleAsksAgain) {
    const std::string closed = LocalHttpServer::ClosedPortUrl();
    // The same dead address twice makes two requests per cycle, hence two failure lines now and
    // four after the second cycle.
    NetTime* t = Make({closed, closed});
    Step();
    FinishRequests();
    EXPECT_EQ(LinesStarting("get datetime failed from url : " + closed), 2);
    EXPECT_FALSE(t->IsGetInitDateTime);
    device_ += 5min;
    EXPECT_EQ(t->GetTimeNow(), device_);
    NetTime::DateTime dt;
    // Without a server date the Try methods return false yet still fill in the argument, from the
    // base read at start. GetTimeNow() and GetTimeToday() follow the live device clock instead.
    EXPECT_FALSE(t->TryGetTimeNow(dt));
    EXPECT_LE(std::chrono::abs(dt - kDeviceBase), 1ms) << "the base, not advanced";
    EXPECT_FALSE(t->TryGetTimeToday(dt));
    // Starting at noon keeps the one-frame offset of the base far from midnight, so the day cannot
    // flip.
    EXPECT_EQ(dt, NetTime::StartOfDay(kDeviceBase));
    EXPECT_EQ(t->GetTimeToday(), NetTime::StartOfDay(device_));

    // The next cycle, six seconds of real time later, also while the game is paused.
    engine::Time::timeScale = 0.0f;
    // With the two frames already run this makes 352, just under the 360 of six seconds, so no new
    // request yet. The 15 below bring it to 367, past the mark.
    Step(350);
    EXPECT_EQ(LinesStarting("getting datetime from url : "), 2);
    Step(15);
    FinishRequests();
    engine::Time::timeScale = 1.0f;
    EXPECT_EQ(LinesStarting("getting datetime from url : "), 4);
    EXPECT_EQ(LinesStarting("get datetime failed from url : "), 4);
}

TEST_F(NetTimeTest, AMissingOrUnreadableDateChangesNothingAndTheNextCycleAsksAgain) {
    for (const char* date : {"", "yesterday at noon"}) {
        LocalHttpServer server(LocalHttpServer::WithDate(date));
        ASSERT_TRUE(server.ok());
        NetTime* t = Make({server.url()});
        Step();
        FinishRequests();
        EXPECT_EQ(server.requests(), 1);
        EXPECT_FALSE(t->IsGetInitDateTime) << date;
        EXPECT_LE(std::chrono::abs(t->datetimeStart - kDeviceBase), 1ms) << date;
        // Enough for one more cycle but well short of two, so exactly one further request is
        // expected.
        Step(370);
        FinishRequests();
        EXPECT_EQ(server.requests(), 2) << date;
        engine::Log::ClearLines();
    }
}

TEST_F(NetTimeTest, TheFirstOfTwoAnswersSetsTheBaseAndTheSecondIsLoggedAsSlow) {
    LocalHttpServer first(LocalHttpServer::WithDate(kServerDate));
    LocalHttpServer second(LocalHttpServer::WithDate("Sat, 02 Mar 2024 12:00:00 GMT"));
    ASSERT_TRUE(first.ok() && second.ok());
    NetTime* t = Make({first.url(), second.url()});
    Step();
    FinishRequests();
    ASSERT_TRUE(t->IsGetInitDateTime);
    EXPECT_EQ(LinesStarting("get datetime but slow from url : "), 1);
    // Whichever answered first, the base is one of the two dates and stays so.
    const NetTime::DateTime base = t->datetimeStart;
    // The two servers' dates lie 24 hours apart, so the distance from kServerTime is near zero or
    // near a day, depending on which answer won.
    const auto offset = std::chrono::abs(base - kServerTime);
    EXPECT_TRUE(offset < 2s || std::chrono::abs(offset - 24h) < 2s);
    // Over six seconds, so a later cycle would have had its chance to move the base.
    Step(400);
    EXPECT_EQ(t->datetimeStart, base);
}

TEST_F(NetTimeTest, OnlyTheDateIsTakenFromAnEndlessAnswerAndNothingIsDecompressed) {
    LocalHttpServer server(LocalHttpServer::StreamWithDate(kServerDate), /*endless=*/true);
    ASSERT_TRUE(server.ok());
    NetTime* t = Make({server.url("/getTime")});
    // Well inside the five-second time-out: the transfer ends at the first byte of the body.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StepUntil([t] { return t->IsGetInitDateTime; }, 100));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_LE(std::chrono::abs(t->datetimeStart - kServerTime), 2s);
    std::string head = server.lastRequest();
    // Header names are case-insensitive, so the request is lowered before the search. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(head.find("accept-encoding"), std::string::npos) << head;
}

TEST_F(NetTimeTest, ADateTheClockCannotBelieveChangesNothingWithOneLine) {
    // Includes the seconds just outside the accepted years 2020 to 2099. The years 2300 and 9999
    // also lie past 2262, where a 64-bit count of nanoseconds since 1970 overflows.
    for (const char* date : {"Mon, 01 Jan 1900 00:00:00 GMT", "Thu, 01 Jan 1970 00:00:00 GMT",
                             "Tue, 31 Dec 2019 23:59:59 GMT", "Fri, 01 Jan 2100 00:00:00 GMT",
                             "Sat, 01 Jan 2300 00:00:00 GMT", "Fri, 31 Dec 9999 23:59:59 GMT"}) {
        LocalHttpServer server(LocalHttpServer::WithDate(date));
        ASSERT_TRUE(server.ok());
        NetTime* t = Make({server.url()});
        Step();
        FinishRequests();
        EXPECT_EQ(server.requests(), 1) << date;
        EXPECT_FALSE(t->IsGetInitDateTime) << date;
        EXPECT_LE(std::chrono::abs(t->datetimeStart - kDeviceBase), 1ms) << date;
        EXPECT_EQ(LinesStarting("Date out of range: " + std::string(date)), 1) << date;
        engine::Log::ClearLines();
    }
    // The edges that are believed.
    for (const char* date : {"Wed, 01 Jan 2020 00:00:00 GMT", "Thu, 31 Dec 2099 23:59:59 GMT"}) {
        LocalHttpServer server(LocalHttpServer::WithDate(date));
        NetTime* t = Make({server.url()});
        Step();
        FinishRequests();
        EXPECT_TRUE(t->IsGetInitDateTime) << date;
    }
}

}  // namespace
