#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/PngReader.h"

namespace {

struct Result {
    int code = -1;
    std::string output;
};

// Runs the game binary through the shell with `env` in front, stdout and stderr together.
Result RunMine(const std::string& env, const std::string& args) {
    const std::string cmd = env + " '" + std::string(MINE_BINARY) + "' " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe))
        r.output += buf.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(Main, WithNoDisplayItSaysHowToRunHeadlessAndFails) {
    const auto dir = TempDir("mine-main-nodisplay");
    const Result r = RunMine("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                             "--save-dir '" + dir.string() + "' --frames 2");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.output;
}

TEST(Main, OffscreenScreenshotWritesTheLastFrameAsPng) {
    const auto dir = TempDir("mine-main-shot");
    const auto shot = dir / "shot.png";
    // The software GL driver leaks a few bytes at exit from a library SDL has unloaded by
    // then, so the leak cannot be suppressed by its name; the headless run below keeps
    // the leak check on the program's own code.
    const Result r = RunMine(
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
        "--save-dir '" + dir.string() + "' --screenshot '" + shot.string() + "' --frames 5");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("after 5 frames"), std::string::npos) << r.output;
    const testing_png::Image img = testing_png::ReadFile(shot.string());
    EXPECT_EQ(img.error, "");
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
}

TEST(Main, HeadlessRunsItsFramesWithoutAnyDisplayAndBadOptionsFail) {
    const auto dir = TempDir("mine-main-headless");
    const std::string save = "--save-dir '" + dir.string() + "'";
    EXPECT_EQ(RunMine("env -u DISPLAY -u SDL_VIDEODRIVER", save + " --headless --frames 30").code,
              0);
    const Result bad = RunMine("", save + " --frames zero");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("usage:"), std::string::npos) << bad.output;
}
