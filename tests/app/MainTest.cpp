#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/PngReader.h"
#include "support/RunMine.h"
#include "support/TempDir.h"

using testsupport::MineResult;
using testsupport::RunMine;
using testsupport::TempDir;

TEST(Main, WithNoDisplayItSaysHowToRunHeadlessAndFails) {
    const TempDir dir("mine-main-nodisplay");
    const MineResult r = RunMine("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                 "--save-dir '" + dir.string() + "' --frames 2");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.output;
}

TEST(Main, OffscreenScreenshotWritesTheLastFrameAsPng) {
    const TempDir dir("mine-main-shot");
    const auto shot = dir / "shot.png";
    // The software GL driver leaks a few bytes at exit from a library SDL has unloaded by
    // then, so the leak cannot be suppressed by its name; the headless run below keeps
    // the leak check on the program's own code.
    const MineResult r = RunMine(
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
        "--save-dir '" + dir.string() + "' --screenshot '" + shot.string() + "' --frames 5");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("after 5 frames"), std::string::npos) << r.output;
    const testing_png::Image img = testing_png::ReadFile(shot.string());
    EXPECT_EQ(img.error, "");
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    // The game's HUD over the scene: the gold coin of the counter at the top left, and the
    // music playing on a device.
    ASSERT_EQ(img.error, "");
    const std::uint8_t* coin = img.AtScreen(40, 916);
    EXPECT_GT(coin[0], 200);
    EXPECT_GT(coin[1], 100);
    EXPECT_LT(coin[2], 110);
    EXPECT_EQ(r.output.find("playing silently"), std::string::npos) << r.output;
}

TEST(Main, SoundIsOffHeadlessAndSilentWithOneLineWhenNoDeviceOpens) {
    const TempDir dir("mine-main-sound");
    const std::string save = "--save-dir '" + dir.string() + "'";
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const MineResult headless =
        RunMine("env -u DISPLAY ALSOFT_DRIVERS=null", save + " --headless --frames 5");
    ASSERT_EQ(headless.code, 0) << headless.output;
    EXPECT_EQ(count(headless.output, "Audio: sound is off; playing silently"), 1)
        << headless.output;

    const MineResult noDevice = RunMine(
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=none ASAN_OPTIONS=detect_leaks=0",
        save + " --frames 5");
    ASSERT_EQ(noDevice.code, 0) << noDevice.output;
    EXPECT_EQ(count(noDevice.output, "playing silently"), 1) << noDevice.output;
}

TEST(Main, HeadlessRunsItsFramesWithoutAnyDisplayAndBadOptionsFail) {
    const TempDir dir("mine-main-headless");
    const std::string save = "--save-dir '" + dir.string() + "'";
    EXPECT_EQ(RunMine("env -u DISPLAY -u SDL_VIDEODRIVER", save + " --headless --frames 30").code,
              0);
    const MineResult bad = RunMine("", save + " --frames zero");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("usage:"), std::string::npos) << bad.output;
}
