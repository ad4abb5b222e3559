/*
 * Checks how a list of arguments becomes settings, or a refusal with a reason, without starting
 * the program. Options::Parse returns true and fills the Options, or returns false and sets a
 * one-line error. The first two tests parse again and again into one object, so they also show
 * that each call starts from the defaults and not from the last result. The third gives every bad
 * line a fresh object and a fresh error string.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::Options;

TEST(Options, GoodCommandLinesGiveTheirSettings) {
    Options o;
    std::string error;
    // The seed is 2^64 - 1, the largest a 64-bit unsigned number holds, so reading it through a
    // signed type would fail. The line also mixes the two ways to give a value, "--seed N" and
    // "--frames=N".
    ASSERT_TRUE(Options::Parse({"--save-dir", "saves", "--seed", "18446744073709551615",
                                "--frames=120", "--screenshot", "a.png"},
                               o, error))
        << error;
    EXPECT_EQ(o.saveDir, "saves");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.assetsDir, "") << "found beside the program unless given";
    ASSERT_TRUE(Options::Parse({"--assets", "packaged"}, o, error)) << error;
    EXPECT_EQ(o.assetsDir, "packaged");

    ASSERT_TRUE(Options::Parse({"--screenshot=b.png"}, o, error));
    // The 120 frames of the first call are gone, or this would not be 1.
    EXPECT_EQ(o.frames, 1) << "a screenshot alone is of the first frame";
    ASSERT_TRUE(Options::Parse({"--headless", "--frames", "5"}, o, error));
    EXPECT_TRUE(o.headless);
    // No seed is a state of its own, distinct from a seed of 0, and the one parsed earlier must
    // not linger.
    EXPECT_FALSE(o.seed.has_value());
    ASSERT_TRUE(Options::Parse({}, o, error));
    EXPECT_EQ(o.frames, 0);
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.untilStage, 0);
}

TEST(Options, HeadlessDriverOptionsGiveTheirSettings) {
    Options o;
    std::string error;
    ASSERT_TRUE(Options::Parse({"--headless", "--seconds", "2.5", "--script=in.json", "--dump",
                                "out.json", "--until-stage", "2"},
                               o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 150) << "seconds of game time at 60 frames a second";
    EXPECT_EQ(o.script, "in.json");
    EXPECT_EQ(o.dump, "out.json");
    EXPECT_EQ(o.untilStage, 2);
    EXPECT_FALSE(o.autoplay);

    ASSERT_TRUE(Options::Parse({"--headless", "--autoplay", "--seconds=2400"}, o, error));
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.frames, 144000);
    // 0.02 s is 1.2 frames and becomes 1. The 0.001 s among the refused lines is 0.06 frames,
    // which would round to a run of none.
    ASSERT_TRUE(Options::Parse({"--seconds", "0.02"}, o, error));
    EXPECT_EQ(o.frames, 1) << "rounded to the nearest frame";

    ASSERT_TRUE(Options::Parse({"--headless", "--seconds", "9", "--autoplay", "--bot-items",
                                "--sample", "s.jsonl", "--sample-seconds=2.5"},
                               o, error))
        << error;
    EXPECT_TRUE(o.botItems);
    EXPECT_FALSE(o.botBoosts);
    EXPECT_EQ(o.sample, "s.jsonl");
    // The interval is kept in frames like the run length: 2.5 s at 60 a second are 150.
    EXPECT_EQ(o.sampleFrames, 150);
    ASSERT_TRUE(Options::Parse({"--sample", "s.jsonl"}, o, error));
    EXPECT_EQ(o.sampleFrames, 600) << "every 10 s unless told";
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    // Besides malformed numbers, these hold lines whose parts do not fit together: a headless run
    // without a length, two lengths at once, bot options without autoplay, or an option standing
    // where a value belongs. Each list needs at least one argument, because the failure messages
    // print args[0].
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--frames", "99999999999"},
        {"--seed", "-1"},
        {"--seed", "abc"},
        {"--save-dir="},
        {"--assets="},
        {"--assets"},
        {"--screenshot", ""},
        {"--headless"},
        {"--headless", "--frames", "3", "--screenshot", "x.png"},
        {"--headless=yes", "--frames", "3"},
        {"--fullscreen"},
        {"--seconds", "0"},
        {"--seconds", "0.001"},
        {"--seconds", "-1"},
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "1e12"},
        {"--seconds", "3s"},
        {"--frames", "10", "--seconds", "1"},
        {"--headless", "--autoplay"},
        {"--autoplay", "--script", "a.json"},
        {"--autoplay=1"},
        {"--script"},
        {"--script="},
        {"--dump", ""},
        {"--until-stage", "0"},
        {"--until-stage", "x"},
        {"--headless", "--frames", "9", "--script", "--save-dir", "saves"},
        {"--dump", "--headless", "--frames", "9"},
        {"--frames", "--seconds", "3"},
        {"--bot-boosts"},
        {"--bot-items", "--script", "a.json"},
        {"--autoplay", "--bot-items=1"},
        {"--sample"},
        {"--sample", ""},
        {"--sample", "s.jsonl", "--sample-seconds", "0"},
        {"--sample", "s.jsonl", "--sample-seconds", "nan"},
        {"--sample", "s.jsonl", "--sample-seconds", "1e9"},
    };
    for (const auto& args : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Options::Parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    Options o;
    std::string error;
    EXPECT_FALSE(Options::Parse({"--script", "--save-dir", "d"}, o, error));
    // Taking "--save-dir" as the script's name would leave "d" without its option, so the message
    // names both options involved.
    EXPECT_EQ(error, "--script needs a value before the option '--save-dir'");
    // A file whose name starts with dashes can still be named.
    EXPECT_TRUE(Options::Parse({"--script=--odd.json"}, o, error)) << error;
    EXPECT_EQ(o.script, "--odd.json");
}
