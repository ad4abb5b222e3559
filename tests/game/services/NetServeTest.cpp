/*
 * Checks what NetServe reads at start-up and how GameConfigs picks the entry for the channel. The
 * children's page address comes first, then the network state; only with a network do the icon
 * switch, the channel, the remote interval and the packaged file follow. The icon switch and the
 * remote fetch are each repeated every three seconds up to a limit, so tests step simulated time
 * to just before and just after each attempt. The results live in static fields, and a test that
 * runs several rounds has to reset them between rounds.
 */
#include "game/services/NetServe.h"

#include <fstream>

#include "game/services/GameConfigs.h"
#include "support/TempDir.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

using NetServeTest = ServicesTest;

TEST_F(NetServeTest, WithoutNetworkNothingIsReadOrLoadedAndEverythingKeepsItsDefault) {
    // The channel, the switch and the file below all hold values that would change a result if
    // they were read, so the defaults seen afterwards prove that only the file was.
    sdk->netState = 0;
    sdk->channel = "oppo2";
    sdk->switches["vlogo"] = "0";
    sdk->assets[NetServe::configPlumoFile] =
        "<ConfigPlumo><ChildrenUrl>https://example.org/kids</ChildrenUrl></ConfigPlumo>";
    Start();
    // Longer than both retry series, which take about 15 seconds, so a late attempt would show up
    // as well.
    Seconds(30.0f);
    EXPECT_FALSE(NetServe::isHaveNet);
    EXPECT_EQ(LinesWith("GetNetState:没有网络"), 1);
    EXPECT_TRUE(NetServe::isVideoIconShow);
    EXPECT_EQ(NetServe::showAdPlaqueInterval_Time, 40.0f);
    EXPECT_FALSE(NetServe::isOppoChanel);
    EXPECT_FALSE(NetServe::gameConfig.has_value());
    EXPECT_EQ(Calls("GetCustomSwitch:vlogo"), 0);
    EXPECT_EQ(sdk->initGameConfigCalls, 0);
    EXPECT_EQ(LinesWith("loading streaming asset"), 0);
    // The children's page address is read before the network is asked.
    EXPECT_EQ(NetServe::ChildrenUrl, "https://example.org/kids");
    EXPECT_EQ(GameConfigs::channelConfig(), GameConfigs::__defaultChannelConfig);
    EXPECT_FALSE(GameConfigs::channelCfg.has_value()) << "the defaults are not kept as the choice";
}

TEST_F(NetServeTest, AnUnreadableVideoIconSwitchIsReadSixTimesThreeSecondsApartThenStaysOn) {
    sdk->switches["vlogo"] = "";
    Start();
    EXPECT_EQ(Calls("GetCustomSwitch:vlogo"), 1);
    // Readings fall at 0, 3, 6, 9, 12 and 15 seconds. The first wait of 2.9 + 0.2 ends at 3.1;
    // each further round adds 2.8 + 0.2, so the checks lie at 5.9 and 6.1, 8.9 and 9.1, and so on
    // around every reading.
    for (int reading = 2; reading <= 6; ++reading) {
        Seconds(reading == 2 ? 2.9f : 2.8f);
        EXPECT_EQ(Calls("GetCustomSwitch:vlogo"), reading - 1) << "too early, reading " << reading;
        Seconds(0.2f);
        EXPECT_EQ(Calls("GetCustomSwitch:vlogo"), reading);
    }
    Seconds(20.0f);
    EXPECT_EQ(Calls("GetCustomSwitch:vlogo"), 6);
    EXPECT_EQ(NetServe::GetVideoIconShowTimes, 6);
    // After the last failed reading the icon keeps its default, which is on.
    EXPECT_TRUE(NetServe::isVideoIconShow);
    EXPECT_EQ(LinesWith("IsVideoIconShow:获取失败，重新获取"), 6);
}

TEST_F(NetServeTest, TheVideoIconSwitchTakesZeroAndOneAtTheFirstReading) {
    for (const auto& [value, shown] : {std::pair{"0", false}, std::pair{"1", true}}) {
        NetServe::ResetState();
        sdk->calls.clear();
        sdk->switches["vlogo"] = value;
        Start();
        // Three retry intervals pass here, so a count of one shows that a readable value ends the
        // reading.
        Seconds(10.0f);
        EXPECT_EQ(NetServe::isVideoIconShow, shown) << value;
        EXPECT_EQ(Calls("GetCustomSwitch:vlogo"), 1) << value;
        EXPECT_EQ(LinesWith(std::string("IsVideoIconShow:") + (shown ? "True" : "False")), 1);
        engine::Log::ClearLines();
    }
}

TEST_F(NetServeTest, OnlyTheFourOppoNamesMarkAnOppoChannel) {
    // The name has to match exactly: other case, a leading space or another digit does not count.
    // The false rows follow true ones without a reset, so ChanelSetting must also clear the flag,
    // not just set it.
    const std::pair<const char*, bool> cases[] = {
        {"oppo", true},   {"oppo2", true},  {"oppoml", true}, {"oppomj", true}, {"OPPO", false},
        {"Oppo2", false}, {"oppo3", false}, {" oppo", false}, {"local", false}, {"", false}};
    for (const auto& [channel, oppo] : cases) {
        sdk->channel = channel;
        NetServe::ChanelSetting();
        EXPECT_EQ(NetServe::isOppoChanel, oppo) << '"' << channel << '"';
    }
    EXPECT_EQ(LinesWith("=Platform.GetChannel()oppo2"), 1);
}

TEST_F(NetServeTest, TheRemoteIntervalIsKeptAtTwentyOrMoreAndABadValueChangesNothing) {
    struct Case {
        const char* zdcp;
        float interval;
        bool got;
    };
    // The whole text has to be a number: "12abc" and "nan" are refused and leave the default of
    // 40. A number below 20 is raised to 20 and still counts as received, as 12 and -5 show.
    const Case cases[] = {{"12", 20.0f, true},   {"75", 75.0f, true}, {"30.5", 30.5f, true},
                          {"abc", 40.0f, false}, {"", 40.0f, false},  {"12abc", 40.0f, false},
                          {"nan", 40.0f, false}, {"-5", 20.0f, true}};
    for (const Case& c : cases) {
        NetServe::ResetState();
        sdk->configValues["zdcp"] = c.zdcp;
        NetServe::OnConfigFetched(true);
        EXPECT_EQ(NetServe::showAdPlaqueInterval_Time, c.interval) << c.zdcp;
        EXPECT_EQ(NetServe::isGetInfo, c.got) << c.zdcp;
    }
    // Counted before the second half, which logs both of these lines again.
    EXPECT_EQ(LinesWith("GetAdPlaqueInterval_Time: 失败，冲洗获取 abc"), 1);
    EXPECT_EQ(LinesWith("GetAdPlaqueInterval_Time:成功75"), 1);

    // A bad value after a good one keeps the good one; a failed fetch changes nothing.
    NetServe::ResetState();
    sdk->configValues["zdcp"] = "75";
    NetServe::OnConfigFetched(true);
    sdk->configValues["zdcp"] = "abc";
    NetServe::OnConfigFetched(true);
    // The stored value is still the bad one, but a failed fetch is turned away before the value
    // matters; the interval stays at 75.
    NetServe::OnConfigFetched(false);
    EXPECT_EQ(NetServe::showAdPlaqueInterval_Time, 75.0f);
    EXPECT_EQ(LinesWith("SetOnNewConfigFectched 冲洗获取 False"), 1);
}

TEST_F(NetServeTest, FiveFetchesWithoutAnAnswerEndAtFortyOnTheSixthRun) {
    // Neither the default 40 nor a possible answer, so the 40 at the end must have been set by
    // giving up.
    NetServe::showAdPlaqueInterval_Time = 55.0f;
    Start();
    EXPECT_EQ(sdk->initGameConfigCalls, 0) << "the first attempt waits for the next frame";
    Step();
    EXPECT_EQ(sdk->initGameConfigCalls, 1);
    EXPECT_TRUE(sdk->configCallback) << "the callback is registered before the fetch";
    for (int attempt = 2; attempt <= 5; ++attempt) {
        // The first fetch is at 0 and the others follow every 3 seconds. The checks lie at 2.9 and
        // 3.1, then 5.9 and 6.1, up to 11.9 and 12.1 for the fifth.
        Seconds(attempt == 2 ? 2.9f : 2.8f);
        EXPECT_EQ(sdk->initGameConfigCalls, attempt - 1);
        Seconds(0.2f);
        EXPECT_EQ(sdk->initGameConfigCalls, attempt);
    }
    // This is about 0.1 seconds after the fifth fetch, so the sixth run does not wait three
    // seconds before it gives up.
    EXPECT_EQ(LinesWith("超出次数限制"), 1) << "the sixth run gives up at once";
    Seconds(30.0f);
    EXPECT_EQ(sdk->initGameConfigCalls, 5);
    EXPECT_EQ(NetServe::showAdPlaqueInterval_Time, 40.0f);
    EXPECT_EQ(NetServe::showAdPlaqueInterval_Time_Times, 6);

    // The SDK may still answer after the attempts have ended.
    sdk->configValues["zdcp"] = "90";
    // The callback stays registered after the limit, and its answer replaces the 40 set by giving
    // up.
    sdk->configCallback(true);
    EXPECT_EQ(NetServe::showAdPlaqueInterval_Time, 90.0f);
}

TEST_F(NetServeTest, AnAnswerBetweenAttemptsEndsTheFetching) {
    Start();
    Step();
    ASSERT_EQ(sdk->initGameConfigCalls, 1);
    sdk->configValues["zdcp"] = "15";
    // The test answers in the SDK's place. The run already waiting finds the answer when its three
    // seconds are over and ends without a second fetch, and 15 is raised to 20.
    sdk->configCallback(true);
    Seconds(3.1f);
    EXPECT_EQ(LinesWith("已经获取到，不在获取"), 1);
    Seconds(30.0f);
    EXPECT_EQ(sdk->initGameConfigCalls, 1);
    EXPECT_EQ(NetServe::showAdPlaqueInterval_Time, 20.0f);
    EXPECT_EQ(LinesWith("超出次数限制"), 0);
}

TEST_F(NetServeTest, ConfigPlumoValuesByKey) {
    struct Case {
        const char* file;
        const char* key;
        const char* value;
    };
    // The value is found only under a ConfigPlumo root. A missing key, another root, an empty or
    // cut-off file and an empty key all give an empty text, never a partial value.
    const Case cases[] = {
        {"<ConfigPlumo><ChildrenUrl>https://a.example/k</ChildrenUrl></ConfigPlumo>", "ChildrenUrl",
         "https://a.example/k"},
        {"<ConfigPlumo><Other>x</Other></ConfigPlumo>", "ChildrenUrl", ""},
        {"<Other><ChildrenUrl>x</ChildrenUrl></Other>", "ChildrenUrl", ""},
        {"", "ChildrenUrl", ""},
        {"<ConfigPlumo><ChildrenUrl>x</Child", "ChildrenUrl", ""},
        {"<ConfigPlumo><ChildrenUrl>x</ChildrenUrl></ConfigPlumo>", "", ""},
    };
    for (const Case& c : cases) {
        sdk->assets[NetServe::configPlumoFile] = c.file;
        EXPECT_EQ(NetServe::getConfigPlumoXmlByKey(c.key), c.value) << c.file;
    }
}

TEST_F(NetServeTest, TheChannelEntryIsChosenOnceWithTheDefFallbackAndThenTheDefaults) {
    // The entry rules in one file: of two entries for a channel the later one wins, entries with a
    // blank or missing name are never matched, and the bare 7 is not an entry. Without a match
    // "def" is used, and without "def" the built-in defaults.
    const std::string withDef = R"({"configs": [
        {"channel": "def", "contact_us": "def line"},
        {"channel": "oppo", "contact_us": "oppo line", "OpenMoreGame": true},
        {"channel": "oppo", "contact_us": "later oppo line"},
        {"channel": "  ", "contact_us": "blank"},
        {"contact_us": "no name"}, 7, {"channel": "x", "initCoin": "many", "notify": 1}]})";
    struct Case {
        std::string file;
        const char* channel;
        const char* contact;
    };
    const Case cases[] = {{withDef, "huawei", "def line"},
                          {withDef, "oppo", "later oppo line"},
                          {withDef, "", "def line"},
                          {R"({"configs": [{"channel": "oppo", "contact_us": "o"}]})", "vivo", ""},
                          {R"({"configs": []})", "oppo", ""},
                          {"not json", "oppo", ""},
                          {R"([1, 2])", "oppo", ""}};
    for (const Case& c : cases) {
        // The choice is static, so without this every round would return the entry of the first
        // one.
        GameConfigs::ResetChoice();
        sdk->channel = c.channel;
        GameConfigs configs = GameConfigs::Parse(c.file);
        EXPECT_EQ(configs.GetConfigOfChannel().contact_us, c.contact) << c.channel;
    }
    // A field of the wrong type keeps its default.
    const GameConfigs parsed = GameConfigs::Parse(withDef);
    // Seven items are listed and only the 7 is dropped. The blank and nameless entries stay in the
    // list, which puts channel x at index 5.
    ASSERT_EQ(parsed.configs.size(), 6u);
    EXPECT_EQ(parsed.configs[5].initCoin, 0);
    EXPECT_TRUE(parsed.configs[5].notify);

    // Once chosen, the choice stays even when the channel or file changes.
    GameConfigs::ResetChoice();
    // The rounds above chose oppo as well, so the log is emptied for the last count to cover this
    // choice alone.
    engine::Log::ClearLines();
    sdk->channel = "oppo";
    GameConfigs first = GameConfigs::Parse(withDef);
    EXPECT_FALSE(first.GetConfigOfChannel().OpenMoreGame) << "the later entry replaced the first";
    sdk->channel = "huawei";
    // Asking again neither looks at the new channel nor logs a second choice.
    EXPECT_EQ(first.GetConfigOfChannel().contact_us, "later oppo line");
    EXPECT_EQ(LinesWith("@@@@@@@ set current config: channel oppo config : "), 1);
}

TEST_F(NetServeTest, TheAllDefaultsRecordAsJson) {
    // Compared character by character, so field order and names count, not just the values.
    EXPECT_EQ(GameConfigs::__defaultChannelConfig.ToJson(),
              R"({"channel":"","initCoin":0,"initGems":0,"notify":true,"oppoHutui":false,)"
              R"("wxLogin":false,"skipAd":false,"skipPlaqueAd":false,"tool":false,)"
              R"("contact_us":"","OpenMoreGame":false})");
}

// The limits of a 32-bit int are accepted and one step beyond either gives the default 0 instead
// of wrapping. 18446744071562067968 is 2^64 - 2^31: cut to 32 bits it would turn into -2147483648,
// a valid-looking number. Numbers with a decimal point are refused even when whole, such as 3.0.
TEST(GameConfigs, AnIntegerFieldKeepsItsDefaultForANumberItCannotHold) {
    const struct {
        const char* initCoin;
        int read;
    } cases[] = {{"7", 7},
                 {"-2147483648", -2147483648},
                 {"2147483647", 2147483647},
                 {"2147483648", 0},
                 {"-2147483649", 0},
                 {"18446744073709551615", 0},
                 {"18446744071562067968", 0},
                 {"9223372036854775808", 0},
                 {"1e300", 0},
                 {"-1e300", 0},
                 {"3.5", 0},
                 {"3.0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initCoin);
        const GameConfigs parsed = GameConfigs::Parse(std::string(R"({"configs": [{"initCoin": )") +
                                                      c.initCoin + R"(, "initGems": 4}]})");
        ASSERT_EQ(parsed.configs.size(), 1u);
        EXPECT_EQ(parsed.configs[0].initCoin, c.read);
        EXPECT_EQ(parsed.configs[0].initGems, 4) << "the other fields are still read";
    }
}

TEST_F(NetServeTest, APackagedPathGivesTheSameAddressWithOrWithoutItsLeadingSlash) {
    // The space shows that the path is percent-encoded, and the slash between directory and file
    // appears once in both forms.
    NetServe::streamingAssetsPath = "/opt/my game/data";
    EXPECT_EQ(NetServe::StreamingAssetUrl("/gameconfig.json"),
              NetServe::StreamingAssetUrl("gameconfig.json"));
    EXPECT_EQ(NetServe::StreamingAssetUrl("gameconfig.json"),
              "file:///opt/my%20game/data/gameconfig.json");
    // A start value other than empty, so that the check fails if the callback is not run inside
    // the call.
    std::string got = "unset";
    NetServe::LoadStreamingAsset("", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "") << "a blank path answers at once";
}

class GameConfigFileTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Has to be set before a test calls Start, which begins loading the file from this
        // directory.
        NetServe::streamingAssetsPath = dir_.string();
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Start reads it.
        std::ofstream(dir_ / "gameconfig.json", std::ios::binary) << text;
    }
    testsupport::TempDir dir_{"mine-config"};
};

TEST_F(GameConfigFileTest, ThePackagedFileIsLoadedAtStartUpAndGivesTheChannelsEntry) {
    Write(R"({"configs": [{"channel": "def", "contact_us": "d"},
                          {"channel": "oppo2", "contact_us": "联系我们 123"}]})");
    sdk->channel = "oppo2";
    Start();
    // The file arrives some frames after Start. gameConfig gets its value then, so it serves as
    // the signal that loading has ended.
    ASSERT_TRUE(StepUntil([] { return NetServe::gameConfig.has_value(); }));
    EXPECT_TRUE(NetServe::isOppoChanel);
    EXPECT_EQ(GameConfigs::channelConfig().contact_us, "联系我们 123");
    // Built from the plain directory path, so it matches only while that path needs no
    // percent-encoding.
    EXPECT_EQ(LinesWith("loading streaming asset : file://" + dir_.string() + "/gameconfig.json"),
              1);
    EXPECT_EQ(LinesWith("get gameconfig text: "), 1);
}

TEST_F(GameConfigFileTest, AMissingOrBlankFileGivesAnEmptyConfigurationAndTheDefaults) {
    // The missing file has to come first, because Write leaves a file behind. Both rounds end with
    // a configuration that is present but has no entries; only the missing file also logs a failed
    // request, since a blank one is read successfully.
    for (const bool blank : {false, true}) {
        // Clears gameConfig as well; otherwise the wait in the second round would end at once on
        // the first round's value.
        NetServe::ResetState();
        engine::Log::ClearLines();
        if (blank) Write("  \n");
        Start();
        ASSERT_TRUE(StepUntil([] { return NetServe::gameConfig.has_value(); }));
        EXPECT_TRUE(NetServe::gameConfig->configs.empty());
        EXPECT_EQ(LinesWith("get gameconfig fail"), 1);
        EXPECT_EQ(LinesWith("request failed from url : "), blank ? 0 : 1);
        EXPECT_EQ(GameConfigs::channelConfig(), GameConfigs::__defaultChannelConfig);
    }
}

}  // namespace
