/*
 * Drives WebRequests against a local server with canned replies and against real files, and checks
 * what the callback receives. Get only starts a request; the callback runs later, from WaitAll or
 * from a Step of the World, so a test must do one of these before it looks at the result. Fetch
 * and FetchWith wrap that sequence for a single request. A failed transfer also ends in the
 * callback, with error set, while a status such as 404 counts as an answer.
 */
#include "engine/net/WebRequest.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/net/HttpDate.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::LocalHttpServer;

constexpr const char* kDate = "Sun, 06 Nov 1994 08:49:37 GMT";

// Content-Length is computed from the body so that the two agree, and the blanks around the
// X-Custom value are there to be trimmed by the reader.
std::string Canned(const std::string& statusLine, const std::string& body) {
    return statusLine + "\r\nDate: " + kDate +
           "\r\nContent-Type: text/plain\r\nX-Custom:  spaced value \r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Runs one GET to completion outside a frame.
WebResponse Fetch(const std::string& url, long timeoutMs = 3000) {
    World world;
    auto& web = world.Get<WebRequests>();
    // Stays empty if the callback never runs, which a default response could not tell apart from a
    // real one.
    std::optional<WebResponse> got;
    web.Get(url, timeoutMs, [&](const WebResponse& r) { got = r; });
    // No frame is stepped here, so the callback has to run inside this call, before got is read.
    web.WaitAll(10000);
    EXPECT_TRUE(got) << "no callback for " << url;
    return got.value_or(WebResponse{});
}

WebResponse FetchWith(const std::string& url, const WebRequestOptions& options) {
    World world;
    auto& web = world.Get<WebRequests>();
    std::optional<WebResponse> got;
    web.Get(url, options, [&](const WebResponse& r) { got = r; });
    web.WaitAll(10000);
    EXPECT_TRUE(got) << "no callback for " << url;
    return got.value_or(WebResponse{});
}

TEST(WebRequest, GetsStatusHeadersAndBody) {
    LocalHttpServer server(Canned("HTTP/1.1 200 OK", "hello, miner"));
    ASSERT_TRUE(server.ok());
    const WebResponse r = Fetch(server.url("/time?x=1"));
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.error, WebResponse::Error::None);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello, miner");
    EXPECT_EQ(r.Header("Date"), kDate);
    EXPECT_EQ(r.Header("date"), kDate);  // any case
    EXPECT_EQ(r.Header("X-CUSTOM"), "spaced value");
    EXPECT_EQ(r.Header("Missing"), "");
    EXPECT_EQ(r.headers.count("Content-Type"), 1u);
    EXPECT_EQ(ParseHttpDate(r.Header("Date")), 784111777);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // request begins with the path and query unchanged.
    EXPECT_EQ(server.lastRequest().rfind("GET /time?x=1 HTTP/1.1\r\n", 0), 0u)
        << server.lastRequest();
}

TEST(WebRequest, ErrorStatusIsAResponseNotAnError) {
    LocalHttpServer server(Canned("HTTP/1.1 404 Not Found", "no such page"));
    ASSERT_TRUE(server.ok());
    const WebResponse r = Fetch(server.url());
    // ok() speaks of the transfer alone, so a caller that needs a success must look at status too.
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "no such page");
}

TEST(WebRequest, RefusedConnectionIsAConnectionError) {
    const WebResponse r = Fetch(LocalHttpServer::ClosedPortUrl());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, WebResponse::Error::Connection);
    EXPECT_FALSE(r.errorText.empty());
    EXPECT_EQ(r.status, 0);
}

TEST(WebRequest, SilentServerHitsTheTimeout) {
    LocalHttpServer server(std::nullopt);
    ASSERT_TRUE(server.ok());
    const auto start = std::chrono::steady_clock::now();
    const WebResponse r = Fetch(server.url(), 250);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.error, WebResponse::Error::Timeout) << r.errorText;
    EXPECT_FALSE(r.ok());
    // The lower bound leaves 50 ms of slack under the timeout of 250 ms. The upper one shows that
    // the 250 was passed on, since Fetch's default of 3000 would take about three seconds.
    EXPECT_GE(took, std::chrono::milliseconds(200));
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(WebRequest, GarbageReplyIsAProtocolError) {
    LocalHttpServer server(std::string("this is not http\r\n\r\n"));
    ASSERT_TRUE(server.ok());
    const WebResponse r = Fetch(server.url());
    EXPECT_EQ(r.error, WebResponse::Error::Protocol) << r.errorText;
}

TEST(WebRequest, ReadsFileUrls) {
    const testsupport::TempDir dir("mine-web");
    fs::create_directory(dir / "my game");
    const std::string name = (dir / "my game" / "local.txt").string();
    const std::string text = "local text\nline two ⛏\n";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the first read; binary mode keeps its bytes unchanged.
    std::ofstream(name, std::ios::binary) << text;
    const std::string root = dir.string();
    // The game's own form, percent-encoded, and the forms only curl reads.
    for (const std::string& url :
         {"file://" + root + "/my%20game/local.txt", "file://" + root + "/my game/local.txt",
          "file://" + root + "/my%20game/./local.txt",
          "file://localhost" + root + "/my%20game/local.txt"}) {
        const WebResponse r = Fetch(url);
        EXPECT_TRUE(r.ok()) << url << ": " << r.errorText;
        EXPECT_EQ(r.body, text) << url;
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_TRUE(r.headers.empty()) << url;
    }
    const std::string url = "file://" + root + "/my%20game/local.txt";
    WebRequestOptions options;
    options.keepBody = false;
    const WebResponse headersOnly = FetchWith(url, options);
    EXPECT_TRUE(headersOnly.ok()) << headersOnly.errorText;
    EXPECT_TRUE(headersOnly.body.empty());
    // Resets keepBody, so that only the size bound is at work below.
    options = {};
    // The text is 24 bytes long in UTF-8, three of them for the pick, so it passes a bound of 23
    // by a single byte.
    options.maxBodyBytes = text.size() - 1;
    const WebResponse tooLarge = FetchWith(url, options);
    EXPECT_EQ(tooLarge.error, WebResponse::Error::TooLarge) << tooLarge.errorText;
    EXPECT_TRUE(tooLarge.body.empty());
}

// A start reads its packaged files with no network library loaded (it brings a few dozen
// libraries of its own); the first address that needs it loads it.
TEST(WebRequest, ReadingLocalFilesLeavesTheNetworkLibraryUnloaded) {
    auto loaded = [] {
        // RTLD_NOLOAD only asks: it gives a handle if the library is already in the process and
        // null otherwise. A handle counts as a reference, so it is closed again at once.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
        if (library) dlclose(library);
        return library != nullptr;
    };
    const testsupport::TempDir dir("mine-web");
    const std::string name = (dir / "packaged.json").string();
    std::ofstream(name, std::ios::binary) << "{}";
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    // A library loaded by an earlier test in the same process may still be there, so the checks
    // below need this test to run alone.
    if (tests.test_to_run_count() > 1)
        GTEST_SKIP() << "needs a process of its own, as ctest runs it";
    ASSERT_FALSE(loaded());
    EXPECT_EQ(Fetch("file://" + name).body, "{}");
    EXPECT_FALSE(loaded());
    // A missing file goes on to curl for its error, so this failed read is what brings the library
    // in.
    EXPECT_FALSE(Fetch("file://" + name + ".missing").ok());
    EXPECT_TRUE(loaded());
}

TEST(WebRequest, MissingFileIsAnError) {
    const WebResponse r = Fetch("file:///nonexistent/mine/no-such-file.txt");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, WebResponse::Error::Connection);  // curl error 37
    EXPECT_FALSE(r.errorText.empty());
    EXPECT_TRUE(r.body.empty());
}

TEST(WebRequest, UnsupportedSchemeIsAProtocolError) {
    const WebResponse r = Fetch("gopher://127.0.0.1/");
    EXPECT_EQ(r.error, WebResponse::Error::Protocol);
}

TEST(WebRequest, CallbacksRunOnTheMainThreadInTheInputPhase) {
    LocalHttpServer server(Canned("HTTP/1.1 200 OK", "frame"));
    ASSERT_TRUE(server.ok());
    World world;
    auto& web = world.Get<WebRequests>();
    bool called = false;
    bool inFrame = false;
    std::thread::id thread;
    web.Get(server.url(), 3000, [&](const WebResponse& r) {
        called = true;
        inFrame = world.inFrame();
        thread = std::this_thread::get_id();
        EXPECT_EQ(r.body, "frame");
    });
    EXPECT_EQ(web.pending(), 1);
    EXPECT_FALSE(called);  // never from inside Get
    // Longer than the request's own timeout of 3000 ms, so even a stalled transfer can report
    // through the callback before the loop gives up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!called && std::chrono::steady_clock::now() < end) {
        world.Step(1.0f / 60.0f);
        if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(inFrame);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(web.pending(), 0);
}

TEST(WebRequest, CallbackMayStartAnotherRequest) {
    const testsupport::TempDir dir("mine-web");
    const std::string name = (dir / "chained.txt").string();
    std::ofstream(name) << "chained";
    World world;
    auto& web = world.Get<WebRequests>();
    std::string second;
    web.Get("file://" + name, 1000, [&](const WebResponse&) {
        web.Get("file://" + name, 1000, [&](const WebResponse& r) { second = r.body; });
    });
    // Has to wait for the request that the first callback adds as well, or second would still be
    // empty.
    web.WaitAll(5000);
    EXPECT_EQ(second, "chained");
    EXPECT_EQ(web.pending(), 0);
}

TEST(WebRequest, DestroyingWithTransfersInFlightDropsThem) {
    LocalHttpServer server(std::nullopt);
    ASSERT_TRUE(server.ok());
    // Declared outside the block, so it outlives the World and a callback run during destruction
    // would still be seen.
    bool called = false;
    {
        World world;
        world.Get<WebRequests>().Get(server.url(), 5000,
                                     [&](const WebResponse&) { called = true; });
        // The server sends no answer and the 5000 ms have not run out, so the transfer is still
        // open when the World goes.
        world.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(called);
}

TEST(WebRequest, AHeadersOnlyRequestStoresNoBody) {
    // The 4 << 20 bytes are 4 MiB, announced in Content-Length; leaving them out must not turn the
    // answer into an error.
    LocalHttpServer server(Canned("HTTP/1.1 200 OK", std::string(4 << 20, 'b')));
    ASSERT_TRUE(server.ok());
    WebRequestOptions options;
    options.timeoutMs = 3000;
    options.keepBody = false;
    const WebResponse r = FetchWith(server.url(), options);
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.Header("Date"), kDate);
    EXPECT_TRUE(r.body.empty());
}

TEST(WebRequest, AnAnswerPastItsBoundsIsTooLargeAndKeepsNothing) {
    const std::string body(5000, 'b');
    // With no Content-Length the end is marked by closing the connection, so the excess shows only
    // while bytes arrive.
    const std::string unsized = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
    std::string manyHeaders = "HTTP/1.1 200 OK\r\n";
    // Each line adds 112 bytes: 10 for the name and separator, 100 of filler and 2 for the line
    // end. The loop stops once the block is at least 100 bytes over the bound.
    while (manyHeaders.size() < WebRequestOptions::kMaxHeaderBytes + 100)
        manyHeaders += "X-Filler: " + std::string(100, 'h') + "\r\n";
    // Two bytes of body are well within the 1000 allowed below, so only the headers can break a
    // bound.
    manyHeaders += "Content-Length: 2\r\nConnection: close\r\n\r\nok";
    const struct {
        const char* name;
        std::string response;
    } cases[] = {
        {"known length", Canned("HTTP/1.1 200 OK", body)},
        {"length unknown until the end", unsized},
        {"headers", manyHeaders},
    };
    for (const auto& c : cases) {
        LocalHttpServer server(c.response);
        ASSERT_TRUE(server.ok());
        WebRequestOptions options;
        options.timeoutMs = 3000;
        options.maxBodyBytes = 1000;
        const WebResponse r = FetchWith(server.url(), options);
        EXPECT_EQ(r.error, WebResponse::Error::TooLarge) << c.name << ": " << r.errorText;
        EXPECT_FALSE(r.errorText.empty()) << c.name;
        EXPECT_TRUE(r.body.empty()) << c.name;
    }
    // Within the bound, the same answer is read.
    LocalHttpServer server(unsized);
    WebRequestOptions options;
    options.timeoutMs = 3000;
    // The bound is inclusive: exactly 5000 bytes are accepted.
    options.maxBodyBytes = body.size();
    EXPECT_EQ(FetchWith(server.url(), options).body, body);
}

TEST(WebRequest, CompressionIsOfferedOnlyWhenAllowed) {
    for (const bool allowed : {true, false}) {
        LocalHttpServer server(Canned("HTTP/1.1 200 OK", "plain"));
        ASSERT_TRUE(server.ok());
        WebRequestOptions options;
        options.timeoutMs = 3000;
        options.acceptCompression = allowed;
        EXPECT_EQ(FetchWith(server.url(), options).body, "plain");
        // Compares two bools, so the header must be present in one round and absent in the other.
        EXPECT_EQ(server.lastRequest().find("Accept-Encoding") != std::string::npos, allowed)
            << server.lastRequest();
    }
}

TEST(HttpDate, ParsesImfFixdate) {
    EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777);  // RFC 850
    EXPECT_EQ(ParseHttpDate("Sun Nov  6 08:49:37 1994"), 784111777);        // asctime
    EXPECT_EQ(ParseHttpDate("Thu, 01 Jan 1970 00:00:00 GMT"), 0);
    EXPECT_EQ(ParseHttpDate("Wed, 01 Jan 2048 00:00:00 GMT"), 2461449600);  // past 2038
}

// A refused text gives no value rather than 0, which is the valid time 00:00:00 on 1 January 1970.
TEST(HttpDate, GarbageGivesEmpty) {
    EXPECT_FALSE(ParseHttpDate(""));
    EXPECT_FALSE(ParseHttpDate("garbage"));
    EXPECT_FALSE(ParseHttpDate("not a date at all"));
    EXPECT_FALSE(ParseHttpDate("Sun, 99 Foo 1994 08:49:37 GMT"));
    EXPECT_FALSE(ParseHttpDate(std::string("Sun, 06 Nov 1994\0 08:49:37 GMT", 30)));
}

}  // namespace
}  // namespace engine
