// The program's command line:
//   --save-dir DIR       where the saved progress lives (default: PlayerPrefs's own)
//   --seed N             seed of the game's random numbers (unsigned 64-bit)
//   --headless           no window, sound or GPU; fixed 1/60 s frames (needs --frames)
//   --frames N           stop after N frames (N > 0)
//   --screenshot FILE    write the last frame as PNG (with --frames N, after N frames;
//                        alone, after the first); not with --headless
//   --help               print the usage
// Every option also takes the --name=value form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    std::string saveDir;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    int frames = 0;  // 0: until quit
    std::string screenshot;
    bool help = false;

    // Fills `out` from the arguments after the program name. On a bad command line
    // returns false with `error` saying what is wrong.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static bool Parse(int argc, char** argv, AppOptions& out, std::string& error);
    static std::string Usage(const std::string& program);
};

}  // namespace engine
