// The game program's command line:
//   --save-dir DIR       where the saved progress lives (default: PlayerPrefs's own)
//   --assets DIR         read the packaged files from DIR (default: found beside the
//                        program, see engine/platform/Assets.h)
//   --seed N             seed of the game's random numbers (unsigned 64-bit)
//   --headless           no window, sound or GPU; a 1080×1920 screen; fixed 1/60 s frames
//                        as fast as the machine allows (needs --frames or --seconds)
//   --frames N           stop after N frames (N > 0)
//   --seconds S          stop after S seconds of game time at the fixed step, that is
//                        after round(S × 60) frames (S > 0; not with --frames)
//   --script FILE        play the JSON input timeline in FILE (see InputScript)
//   --autoplay           let the bot play (not with --script)
//   --bot-boosts         the bot watches the videos reward pick-ups offer (with --autoplay)
//   --bot-items          the bot buys pickaxes and hats for diamonds (with --autoplay)
//   --until-stage N      quit once the stage number has reached N (N > 0)
//   --dump FILE          write the game's state as one JSON object at the end
//   --sample FILE        write one JSON line of the game's state every --sample-seconds S
//                        of game time (default 10), at each change of stage and at the end;
//                        reading the state changes nothing in the run
//   --screenshot FILE    write the last frame as PNG (with --frames N, after N frames;
//                        alone, after the first); not with --headless
//   --help               print the usage
// Every option also takes the --name=value form. Stopping after the frames (or at the
// stage) is a player's quit: the store is saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string saveDir;
    std::string assetsDir;  // "": the search of engine::AssetsDirectory()
    std::optional<std::uint64_t> seed;
    bool headless = false;
    int frames = 0;  // 0: until quit; --seconds is turned into frames
    std::string screenshot;
    std::string script;
    std::string dump;
    bool autoplay = false;
    bool botBoosts = false;
    bool botItems = false;
    std::string sample;
    int sampleFrames = 600;
    int untilStage = 0;  // 0: no stage goal
    bool help = false;

    // Fills `out` from the arguments after the program name. On a bad command line
    // returns false with `error` saying what is wrong, in one line.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static bool Parse(int argc, char** argv, Options& out, std::string& error);
    static std::string Usage(const std::string& program);
};

}  // namespace app
