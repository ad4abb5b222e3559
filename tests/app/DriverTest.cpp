// The headless driver end to end: the real program in a child process, with no display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"
#include "support/RunMine.h"
#include "support/TempDir.h"

using testsupport::ReadText;
using testsupport::RunMine;
using testsupport::TempDir;

namespace {

// RunMine puts this in front of the program: env takes the three variables out of the child's
// environment, so a desktop the tests happen to run on cannot lend it a display.
const char* kHeadless = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// Only a match at the start of a line counts, so "mine: a\nb mine: c\nmine: d" gives 2. compare
// stops at the end of the text, so a last line shorter than the prefix is simply unequal, and
// empty text gives 0.
int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) ++n;
        // A last line without a newline ends the scan here; npos + 1 would wrap to 0 and start it
        // over for ever.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

// The stream is a temporary that closes at the end of the statement, so the text is written out
// before a child process opens the file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Exit code 2 marks a bad script or option; the next test expects 1 for a run that misses its goal
// or cannot write its dump.
TEST(Driver, AScriptErrorPrintsOneLineAndExitsTwo) {
    const TempDir dir("mine-driver-errors");
    WriteFile(dir / "bad.json", "{\"events\": [{\"frame\": 0, \"key\": \"space\"}]}");
    WriteFile(dir / "broken.json", "{\"events\": [");
    // This script is well formed and its mistake shows only when the tap falls due at frame 3, so
    // the run must be longer than that; it gets 20 frames below.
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

// Both runs start properly and fail on their result: three frames are far too few to reach stage
// 5, and the dump is aimed at a directory "no" that is never created.
TEST(Driver, AMissedStageGoalAndAnUnwritableDumpFailTheRun) {
    const TempDir dir("mine-driver-fail");
    const std::string save = "--save-dir '" + dir.string() + "' --headless --frames 3 ";
    auto r = RunMine(kHeadless, save + "--until-stage 5");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("stage 5 not reached in 3 frames"), std::string::npos) << r.output;
    r = RunMine(kHeadless, save + "--dump '" + (dir / "no" / "dump.json").string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the dump"), std::string::npos) << r.output;
}

TEST(Driver, ThePackagedFilesComeFromTheAssetsOptionOrTheEnvironmentWhenGiven) {
    const TempDir dir("mine-driver-assets");
    const std::filesystem::path assets = dir / "assets";
    // canonical throws when the source directory does not exist, so a wrong path stops the test
    // here and not as a puzzling failure of the child.
    std::filesystem::copy(std::filesystem::canonical(engine::AssetsDirectory()), assets,
                          std::filesystem::copy_options::recursive);
    const std::string save = "--save-dir '" + dir.string() + "' --headless --frames 3";
    struct Case {
        std::string env, args;
    };
    // The same copy is named once by the option and once by the variable, which env sets after its
    // -u switches.
    const std::vector<Case> ways = {
        {kHeadless, save + " --assets '" + assets.string() + "'"},
        {std::string(kHeadless) + " MINE_ASSETS_DIR='" + assets.string() + "'", save},
    };
    for (const Case& way : ways) {
        EXPECT_EQ(RunMine(way.env, way.args).code, 0) << way.env << " " << way.args;
    }
    // The stage goes from the copy alone, so an error that names the copy's path proves the files
    // are read from there. The runs with the full copy must come first, as both ways share it.
    std::filesystem::remove(assets / "stages" / "stage_07.json");
    for (const Case& way : ways) {
        const auto r = RunMine(way.env, way.args);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("cannot open " + (assets / "stages" / "stage_07.json").string()),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(CountLines(r.output, "mine: "), 1) << r.output;
    }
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
    const TempDir dir("mine-driver-loop");
    WriteFile(dir / "loop.json", kMiningLoop);
    // The store has a directory of its own, so that clearing it between runs spares the script and
    // the first dump.
    const auto save = dir / "save";
    std::vector<std::string> dumps;
    for (int run = 0; run < 2; ++run) {
        // Without this the second run would start with the first one's gold and mined vein, and
        // the dumps would differ.
        std::filesystem::remove_all(save);
        const auto dump = dir / ("dump" + std::to_string(run) + ".json");
        // The last pointer event is at frame 960, so 1100 frames leave 140 for the sale and the
        // pickup to finish and be saved.
        const auto r =
            RunMine(kHeadless, "--headless --seed 5 --frames 1100 --save-dir '" + save.string() +
                                   "' --script '" + (dir / "loop.json").string() + "' --dump '" +
                                   dump.string() + "'");
        ASSERT_EQ(r.code, 0) << r.output;
        dumps.push_back(ReadText(dump));
    }
    EXPECT_EQ(dumps[0], dumps[1]);

    // ordered_json keeps the keys in the order of the file, which the text comparisons of the
    // events below rely on; the plain json type sorts them and would put "map" before "name".
    const auto d = nlohmann::ordered_json::parse(dumps[0]);
    EXPECT_EQ(d["frame"], 1100);
    EXPECT_EQ(d["prefs"]["MineActive"], "3") << "the vein in front of the start is saved as mined";
    // The saved number is text; stopping here on any other type keeps the conversion below from
    // throwing.
    ASSERT_TRUE(d["prefs"]["Gold"].is_string()) << d["prefs"].dump();
    const double gold = std::stod(d["prefs"]["Gold"].get<std::string>());
    EXPECT_GT(gold, 0.0);
    // The comparison is exact, so the saved text must have enough digits to read back as the very
    // same double.
    EXPECT_EQ(gold, d["gold"].get<double>()) << "the gold earned is saved";
    EXPECT_EQ(d["stage"]["CurrentMineSetCount"], 1);
    EXPECT_EQ(d["stage"]["activeVeins"], d["stage"]["TotalMineSetCount"].get<int>() - 1);
    EXPECT_EQ(d["player"]["stack"], 0) << "everything carried was sold";
    EXPECT_EQ(d["events"][0].dump(), R"({"frame":1,"name":"app_loading_show"})");
    EXPECT_EQ(d["events"][1].dump(), R"({"frame":1,"name":"self_game","map":{"map_in":"0"}})");
    // The tutorial has moved on to "keep mining": the first sale buys no upgrade.
    EXPECT_EQ(d["hud"]["GuideText"]["text"], "继续挖矿赚钱");
}

// A sample of the state every few seconds only reads the game: the run is the same with it.
TEST(Driver, ASampledAutoplayRunIsTheSameRunAsWithoutTheSample) {
    const TempDir dir("mine-driver-sample");
    const auto save = dir / "save";
    std::vector<std::string> dumps;
    // The flag also numbers the files: dump0.json is the run without the sample, dump1.json the
    // run with it.
    for (const bool sampled : {false, true}) {
        std::filesystem::remove_all(save);
        const auto dump = dir / ("dump" + std::to_string(sampled) + ".json");
        // 240 s at 60 frames a second are 14400 frames, and a sample every 20 s falls on every
        // 1200th.
        std::string args = "--headless --autoplay --seed 4 --seconds 240 --save-dir '" +
                           save.string() + "' --dump '" + dump.string() + "'";
        if (sampled)
            args += " --sample '" + (dir / "sample.jsonl").string() + "' --sample-seconds 20";
        const auto r = RunMine(kHeadless, args);
        ASSERT_EQ(r.code, 0) << r.output;
        dumps.push_back(ReadText(dump));
    }
    EXPECT_EQ(dumps[0], dumps[1]);

    std::vector<nlohmann::json> lines;
    std::ifstream in(dir / "sample.jsonl");
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // Frame 1 (the first stage seen), every 1200 frames, each new stage, and the last frame.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines.front()["frame"], 1);
    EXPECT_EQ(lines.back()["frame"], 14400);
    int periodic = 0;
    // The first and last lines are checked above, so between them a line is either on the
    // 1200-frame beat or there because the stage changed.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const int frame = lines[i]["frame"];
        if (frame % 1200 == 0)
            ++periodic;
        else
            EXPECT_NE(lines[i]["stage"], lines[i - 1]["stage"]) << "frame " << frame;
    }
    // 14400 / 1200 = 12 counts the periodic line at frame 14400, which this loop meets because the
    // closing line repeats that frame. With the line of frame 1 that makes the 14 lines asked for
    // above; new stages add to them.
    EXPECT_EQ(periodic, 12);
    // The second dump belongs to the run that wrote the samples, so its totals must match the last
    // line.
    const auto d = nlohmann::json::parse(dumps[1]);
    const auto& last = lines.back();
    EXPECT_EQ(last["gold"], d["gold"]);
    EXPECT_EQ(last["dia"], d["dia"]);
    EXPECT_EQ(last["stage"], d["stage"]["StageNum"]);
    EXPECT_EQ(last["veins"], d["stage"]["CurrentMineSetCount"]);
    EXPECT_GT(last["earned"].get<double>(), 0.0);
    // Whatever was earned and not spent is still held. Both totals are long sums of doubles, so
    // the slack grows with them: 1 for every million earned.
    EXPECT_NEAR(last["earned"].get<double>() - last["spent"].get<double>(),
                last["gold"].get<double>(), 1e-6 * last["earned"].get<double>());
    EXPECT_GT(last["upgradesTapped"].get<int>(), 0);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i]["wall"].get<double>(), lines[i - 1]["wall"].get<double>());
}

// Stage numbers start at 0, so reaching stage 2 means that "0" and "1" were finished. Exit code 0
// already says the goal was met in time, since a missed goal gives 1.
TEST(Driver, AutoplayFromAFreshSaveClearsTheFirstTwoStages) {
    const TempDir dir("mine-driver-autoplay");
    const auto dump = dir / "dump.json";
    const auto r = RunMine(kHeadless,
                           "--headless --autoplay --seed 3 --seconds 2400 --until-stage 2 "
                           "--save-dir '" +
                               (dir / "save").string() + "' --dump '" + dump.string() + "'");
    // A failed run can print a great deal; only the last 4000 characters are shown.
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    const auto d = nlohmann::json::parse(ReadText(dump));
    EXPECT_EQ(d["stage"]["StageNum"], 2);
    EXPECT_LE(d["time"].get<double>(), 2400.0);
    std::vector<std::string> finished;
    for (const auto& e : d["events"]) {
        // Some events carry no map, and [] on a const JSON value requires the key to exist, so
        // both keys are looked for first.
        if (e.contains("map") && e["map"].contains("map_finish"))
            finished.push_back(e["map"]["map_finish"]);
    }
    // The whole list is compared, so a stage finished twice or out of order fails too. The extra
    // parentheses keep the macro from splitting at the comma in the braces.
    EXPECT_EQ(finished, (std::vector<std::string>{"0", "1"}));
}

}  // namespace
