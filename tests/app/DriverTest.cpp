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

}  // namespace
