#include "sdk/LocalSdk.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using Nuvo::ADResult;
using Nuvo::EventMap;
using Nuvo::LocalSdk;
namespace fs = std::filesystem;

namespace {

class LocalSdkTest : public ::testing::Test {
protected:
    // Creates the folders on the way and replaces the old content. The stream is a temporary, so
    // the file is written and closed when the statement ends.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((fs::path(dir) / name).parent_path());
        std::ofstream(fs::path(dir) / name) << text;
    }
    // A file that cannot be opened reads as an empty string.
    std::string ReadAll(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Each call gives a fresh instance that reads the settings file anew but shares the save
    // folder with the earlier ones.
    LocalSdk Make() { return LocalSdk(LocalSdk::Options{dir, "", dir + "/save", false, {}}); }
    // Must stay above dir, whose initial value is taken from it; members are initialised in the
    // order of declaration.
    testsupport::TempDir temp{"mine-local-sdk"};
    std::string dir = temp.string();
};

TEST_F(LocalSdkTest, AdsAreReadyAndSucceedAtOnce) {
    LocalSdk sdk = Make();
    int calls = 0;
    ADResult got = ADResult::Failed;
    sdk.OpenAd("video", [&](ADResult r, const Nuvo::ADParam&) {
        ++calls;
        got = r;
    });
    EXPECT_TRUE(sdk.IsAdReady("video"));
    // The callback has already run when OpenAd() returns, and it has run once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, ADResult::Success);
    EXPECT_EQ(sdk.GetNetState(), 1);
}

TEST_F(LocalSdkTest, ConfigurationFileOverridesDefaultsAndABrokenOneIsIgnored) {
    EXPECT_EQ(Make().GetChannel(), "local");
    EXPECT_EQ(Make().GetCustomSwitch("vlogo"), "1");
    Write("sdk/local_sdk.json",
          R"({"channel":"oppo2","netState":0,"switches":{"vlogo":"0"},"config":{"zdcp":25}})");
    LocalSdk sdk = Make();
    EXPECT_EQ(sdk.GetChannel(), "oppo2");
    EXPECT_EQ(sdk.GetNetState(), 0);
    EXPECT_EQ(sdk.GetCustomSwitch("vlogo"), "0");
    // The file holds the number 25, but configuration values are handed out as text. An unknown
    // name gives an empty string.
    EXPECT_EQ(sdk.GetConfigValue("zdcp"), "25");
    EXPECT_EQ(sdk.GetConfigValue("missing"), "");

    // JSON that breaks off in the middle. The channel returns to the default and not to the value
    // read earlier, since nothing is carried over between instances.
    Write("sdk/local_sdk.json", R"({"channel": )");
    EXPECT_EQ(Make().GetChannel(), "local");
}

// A number its integer setting cannot hold exactly is refused with the whole file, like any
// other broken file; a whole number written as a float is read.
TEST(LocalSdkSettings, ANumberTheSettingCannotHoldRefusesTheFile) {
    // 2.0 is a whole number and is read. 0.5 has a fraction, and the others lie outside a 32-bit
    // integer; 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were simply cut
    // down.
    const struct {
        const char* netState;
        bool read;
    } cases[] = {{"0", true},
                 {"2.0", true},
                 {"1e300", false},
                 {"0.5", false},
                 {"-1e20", false},
                 {"99999999999", false},
                 {"18446744073709551615", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.netState);
        std::string error;
        const auto settings =
            LocalSdk::ParseSettings(std::string(R"({"netState": )") + c.netState + "}", error);
        EXPECT_EQ(settings.has_value(), c.read) << error;
        if (!c.read) {
            // The message has to name the setting, so that whoever wrote the file can find the
            // number.
            EXPECT_NE(error.find("netState"), std::string::npos) << error;
        }
    }
}

TEST_F(LocalSdkTest, PackagedFilesStayInsideTheAssetsFolder) {
    Write("ConfigPlumo.xml", "<ConfigPlumo><ChildrenUrl>u</ChildrenUrl></ConfigPlumo>");
    // This file really exists, so the empty result below comes from a refusal and not from a
    // missing file.
    Write("../outside.txt", "secret");
    LocalSdk sdk = Make();
    EXPECT_EQ(sdk.getAssetsFileData("ConfigPlumo.xml"),
              "<ConfigPlumo><ChildrenUrl>u</ChildrenUrl></ConfigPlumo>");
    EXPECT_EQ(sdk.getAssetsFileData("missing.json"), "");
    EXPECT_EQ(sdk.getAssetsFileData("../outside.txt"), "");
    // Joining a folder with an absolute path yields the absolute path alone, so this form needs
    // refusing as well as the one with "..".
    EXPECT_EQ(sdk.getAssetsFileData("/etc/passwd"), "");
    // The file lies beside the temporary folder and would not be removed with it.
    fs::remove(fs::path(dir).parent_path() / "outside.txt");
}

TEST_F(LocalSdkTest, AnalyticsAreAppendedAsJsonLinesInOrder) {
    {
        LocalSdk sdk = Make();
        sdk.TJCustomEvent("app_loading_show");
        sdk.TJCustomEvent("self_game", EventMap{{"map_in", "3"}, {"b", "\"q\""}});
    }
    // The first instance is gone by now; this one has to append to its file, not start it over.
    LocalSdk again = Make();
    again.TJCustomEvent("app_home_show", std::string("label"));
    // The map is written in the order given: map_in comes before b, which sorting would reverse.
    EXPECT_EQ(ReadAll(again.analyticsPath()),
              "{\"event\":\"app_loading_show\"}\n"
              "{\"event\":\"self_game\",\"map\":{\"map_in\":\"3\",\"b\":\"\\\"q\\\"\"}}\n"
              "{\"event\":\"app_home_show\",\"label\":\"label\"}\n");
    // The file holds three events, but the lists in memory only the one sent through this
    // instance.
    EXPECT_EQ(again.eventLines().size(), 1u);
    ASSERT_EQ(again.sentEvents().size(), 1u);
    EXPECT_EQ(again.sentEvents()[0].id, "app_home_show");
    EXPECT_EQ(again.sentEvents()[0].label, std::optional<std::string>("label"));
    EXPECT_FALSE(again.sentEvents()[0].map.has_value());
}

TEST_F(LocalSdkTest, ConfigFetchedCallbackFiresOnceWithTrue) {
    LocalSdk sdk = Make();
    int fired = 0;
    // Adding 100 for false keeps the cases apart: a total of 1 can only mean a single call, with
    // true.
    sdk.SetOnNewConfigFetched([&](bool ok) { fired += ok ? 1 : 100; });
    sdk.InitGameConfig(1);
    sdk.InitGameConfig(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(LocalSdkTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Only http and https pass. "-h" could be taken for an option by the program that opens the
    // page, and a space or line break is refused even behind a valid scheme.
    for (const Case& c :
         {Case{"https://example.org/privacy", true}, Case{"http://a.b/c?d=e", true},
          Case{"file:///etc/passwd", false}, Case{"-h", false}, Case{"javascript:alert(1)", false},
          Case{"https://a b", false}, Case{"https://a\nb", false}, Case{"", false}})
        EXPECT_EQ(LocalSdk::IsWebAddress(c.url), c.ok) << c.url;
}

TEST_F(LocalSdkTest, ADeeplyNestedConfigurationIsRefusedWithOneLine) {
    // Deep enough to exhaust the stack of a reader that recurses without a limit. It is tried both
    // inside a known setting and as the whole file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text :
         {R"({"channel":"oppo2","switches":{"vlogo":)" + deep + "}}", deep}) {
        Write("sdk/local_sdk.json", text);
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
        LocalSdk sdk = Make();
        // Switched back on before the checks, so that a failed ASSERT, which leaves the function,
        // does not keep the log silent for later tests.
        engine::Log::SetStderr(true);
        EXPECT_EQ(sdk.GetChannel(), "local");
        EXPECT_EQ(sdk.GetCustomSwitch("vlogo"), "1");
        ASSERT_EQ(engine::Log::Lines().size(), 1u);
        EXPECT_NE(engine::Log::Lines()[0].text.find("nested deeper than 64 levels"),
                  std::string::npos)
            << engine::Log::Lines()[0].text;
    }
}

TEST_F(LocalSdkTest, AFailedAnalyticsWriteIsReported) {
    fs::create_directories(dir + "/save");
    std::error_code ec;
    // On Linux /dev/full can be opened, but writes to it fail for lack of space. The error
    // therefore appears when the line is written, not when the file is opened.
    fs::create_symlink("/dev/full", dir + "/save/analytics.jsonl", ec);
    if (ec) GTEST_SKIP() << "no /dev/full here";
    LocalSdk sdk = Make();
    engine::Log::ClearLines();
    engine::Log::SetStderr(false);
    sdk.TJCustomEvent("app_loading_show");
    engine::Log::SetStderr(true);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    // rfind() with start 0 can only match at the front, so this asks whether the text begins with
    // the phrase.
    EXPECT_EQ(engine::Log::Lines()[0].text.rfind("LocalSdk: cannot append to ", 0), 0u)
        << engine::Log::Lines()[0].text;
    EXPECT_EQ(sdk.eventLines().size(), 1u);  // kept in memory all the same
}

TEST_F(LocalSdkTest, ALineLeftUnfinishedSpoilsOnlyItself) {
    // The last line has no line end. The SDK must add one before its own first event, or the two
    // would run together and both be lost.
    Write("save/analytics.jsonl", "{\"event\":\"app_loading_show\"}\n{\"event\":\"sel");
    LocalSdk sdk = Make();
    sdk.TJCustomEvent("app_home_show");
    EXPECT_EQ(ReadAll(sdk.analyticsPath()),
              "{\"event\":\"app_loading_show\"}\n{\"event\":\"sel\n"
              "{\"event\":\"app_home_show\"}\n");
}

// Texts are written as the JSON library writes them.
TEST(LocalSdkEventLine, TextsAreQuotedAsTheJsonLibraryQuotesThem) {
    // The control characters include 0x7f, and a zero byte is added separately, so that the text
    // does not end early at it. The emoji is given as its four UTF-8 bytes.
    const std::string texts[] = {"plain",
                                 "",
                                 "\"quoted\" and \\back\\",
                                 std::string("\b\f\n\r\t\x01\x1f\x7f", 8) + std::string(1, '\0'),
                                 "中文 和 emoji \xF0\x9F\x98\x80",
                                 "/slash"};
    for (const std::string& text : texts) {
        const std::string quoted = nlohmann::json(text).dump();
        std::string expected = "{\"event\":";
        expected += quoted;
        expected += ",\"label\":";
        expected += quoted;
        expected += "}";
        // A null label or map leaves that field out of the line.
        EXPECT_EQ(LocalSdk::EventLine(text, &text, nullptr), expected) << text;
    }
    // Not UTF-8: refused as before.
    const std::string broken = "bad \xC3(";
    // 0xC3 opens a two-byte character and "(" cannot continue it.
    EXPECT_THROW(LocalSdk::EventLine(broken, nullptr, nullptr), nlohmann::json::exception);
}

// The file stays open between events; one moved away or removed is made again at its path,
// and a line another writer left unfinished spoils only itself.
TEST_F(LocalSdkTest, TheAnalyticsFileFollowsItsPath) {
    LocalSdk sdk = Make();
    sdk.TJCustomEvent("app_loading_show");
    // An open file stays usable after a rename, so writing on without looking at the path would
    // send the next event to old.jsonl.
    fs::rename(sdk.analyticsPath(), dir + "/old.jsonl");
    sdk.TJCustomEvent("app_home_show");
    // The folder goes as well, so it has to be made again along with the file. The app_home_show
    // event is lost with it, which is why it is absent below.
    fs::remove_all(dir + "/save");
    sdk.TJCustomEvent("self_game");
    // Acts as another writer that stops in the middle of a line while the SDK has the file open,
    // so the check for a line end cannot be made only at opening.
    std::ofstream(sdk.analyticsPath(), std::ios::app) << "{\"event\":\"sel";
    sdk.TJCustomEvent("level_win");
    EXPECT_EQ(ReadAll(dir + "/old.jsonl"), "{\"event\":\"app_loading_show\"}\n");
    EXPECT_EQ(ReadAll(sdk.analyticsPath()),
              "{\"event\":\"self_game\"}\n{\"event\":\"sel\n{\"event\":\"level_win\"}\n");
}

TEST_F(LocalSdkTest, APageOpensWithoutWaitingForTheOpener) {
    // The opener writes its argument, waits a while and only then leaves its mark.
    const std::string opener = dir + "/opener.sh";
    Write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.url\"\nsleep 2\ntouch \"$0.done\"\n");
    // The script has to be executable to be started as a program.
    fs::permissions(opener, fs::perms::owner_all);
    LocalSdk::Options options{dir, "", dir + "/save", true, {}};
    options.pageOpener = opener;
    LocalSdk sdk(options);
    sdk.OpenUrl("https://example.org/a?b=c;d");
    // The script sleeps for 2 s before it makes this file, so its absence shows that OpenUrl()
    // returned earlier.
    EXPECT_FALSE(fs::exists(opener + ".done")) << "the game waited for the opener";
    // Waits at most 500 × 10 ms = 5 s, enough for the 2 s sleep. It also lets the script finish
    // before its folder is removed.
    for (int i = 0; i < 500 && !fs::exists(opener + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The "?" and ";" mean something to a shell; arriving unchanged, the address was passed as one
    // argument and not as part of a command line.
    EXPECT_EQ(ReadAll(opener + ".url"), "https://example.org/a?b=c;d");
}

}  // namespace
