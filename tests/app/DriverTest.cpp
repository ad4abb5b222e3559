// The headless driver end to end: the real program in a child process, with no display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunMine.h"

using testsupport::FreshDir;
using testsupport::ReadText;
using testsupport::RunMine;

namespace {

const char* kHeadless = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) ++n;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Driver, AScriptErrorPrintsOneLineAndExitsTwo) {
    const auto dir = FreshDir("mine-driver-errors");
    WriteFile(dir / "bad.json", "{\"events\": [{\"frame\": 0, \"key\": \"space\"}]}");
    WriteFile(dir / "broken.json", "{\"events\": [");
    WriteFile(dir / "tap.json", "{\"events\": [{\"frame\": 3, \"tap\": \"NoSuchWidget\"}]}");
    const std::string save = "--save-dir '" + dir.string() + "' --headless --frames 20 ";
    struct Case {
        std::string args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"--script '" + (dir / "missing.json").string() + "'", "cannot read the script"},
        {"--script '" + (dir / "broken.json").string() + "'", "not valid JSON"},
        {"--script '" + (dir / "bad.json").string() + "'", "event 0"},
        {"--script '" + (dir / "tap.json").string() + "'",
         "frame 3: no widget named \"NoSuchWidget\" on screen"},
        {"--autoplay --script '" + (dir / "tap.json").string() + "'", "give one of them"},
        {"--seconds 0", "--seconds"},
    };
    for (const Case& c : cases) {
        const auto r = RunMine(kHeadless, save + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(CountLines(r.output, "mine: "), 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(Driver, AMissedStageGoalAndAnUnwritableDumpFailTheRun) {
    const auto dir = FreshDir("mine-driver-fail");
    const std::string save = "--save-dir '" + dir.string() + "' --headless --frames 3 ";
    auto r = RunMine(kHeadless, save + "--until-stage 5");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("stage 5 not reached in 3 frames"), std::string::npos) << r.output;
    r = RunMine(kHeadless, save + "--dump '" + (dir / "no" / "dump.json").string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the dump"), std::string::npos) << r.output;
}

// The mining loop from a fresh save: walk up to the vein in front of the start and stand by
// it until it is mined out, walk into the sell zone, then over the money that drops there.
constexpr const char* kMiningLoop = R"({"events": [
  {"frame": 10, "pointer": "down", "x": 540, "y": 600},
  {"frame": 11, "pointer": "move", "x": 499, "y": 744},
  {"frame": 75, "pointer": "up"},
  {"frame": 700, "pointer": "down", "x": 540, "y": 600},
  {"frame": 701, "pointer": "move", "x": 449, "y": 481},
  {"frame": 800, "pointer": "up"},
  {"frame": 900, "pointer": "down", "x": 540, "y": 600},
  {"frame": 901, "pointer": "move", "x": 684, "y": 559},
  {"frame": 960, "pointer": "up"}]})";

TEST(Driver, AScriptedMiningLoopGivesTheSameDumpTwiceWithTheSameSeed) {
    const auto dir = FreshDir("mine-driver-loop");
    WriteFile(dir / "loop.json", kMiningLoop);
    const auto save = dir / "save";
    std::vector<std::string> dumps;
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove_all(save);
        const auto dump = dir / ("dump" + std::to_string(run) + ".json");
        const auto r =
            RunMine(kHeadless, "--headless --seed 5 --frames 1100 --save-dir '" + save.string() +
                                   "' --script '" + (dir / "loop.json").string() + "' --dump '" +
                                   dump.string() + "'");
        ASSERT_EQ(r.code, 0) << r.output;
        dumps.push_back(ReadText(dump));
    }
    EXPECT_EQ(dumps[0], dumps[1]);

    const auto d = nlohmann::ordered_json::parse(dumps[0]);
    EXPECT_EQ(d["frame"], 1100);
    EXPECT_EQ(d["prefs"]["MineActive"], "3") << "the vein in front of the start is saved as mined";
    ASSERT_TRUE(d["prefs"]["Gold"].is_string()) << d["prefs"].dump();
    const double gold = std::stod(d["prefs"]["Gold"].get<std::string>());
    EXPECT_GT(gold, 0.0);
    EXPECT_EQ(gold, d["gold"].get<double>()) << "the gold earned is saved";
    EXPECT_EQ(d["stage"]["CurrentMineSetCount"], 1);
    EXPECT_EQ(d["stage"]["activeVeins"], d["stage"]["TotalMineSetCount"].get<int>() - 1);
    EXPECT_EQ(d["player"]["stack"], 0) << "everything carried was sold";
    EXPECT_EQ(d["events"][0].dump(), R"({"frame":1,"name":"app_loading_show"})");
    EXPECT_EQ(d["events"][1].dump(), R"({"frame":1,"name":"self_game","map":{"map_in":"0"}})");
    // The tutorial has moved on to "keep mining": the first sale buys no upgrade.
    EXPECT_EQ(d["hud"]["GuideText"]["text"], "继续挖矿赚钱");
}

TEST(Driver, AutoplayFromAFreshSaveClearsTheFirstTwoStages) {
    const auto dir = FreshDir("mine-driver-autoplay");
    const auto dump = dir / "dump.json";
    const auto r = RunMine(kHeadless,
                           "--headless --autoplay --seed 3 --seconds 2400 --until-stage 2 "
                           "--save-dir '" +
                               (dir / "save").string() + "' --dump '" + dump.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    const auto d = nlohmann::json::parse(ReadText(dump));
    EXPECT_EQ(d["stage"]["StageNum"], 2);
    EXPECT_LE(d["time"].get<double>(), 2400.0);
    std::vector<std::string> finished;
    for (const auto& e : d["events"]) {
        if (e.contains("map") && e["map"].contains("map_finish"))
            finished.push_back(e["map"]["map_finish"]);
    }
    EXPECT_EQ(finished, (std::vector<std::string>{"0", "1"}));
}

}  // namespace
