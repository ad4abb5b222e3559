/*
 * Turns the command line into an AppOptions in one pass over the arguments, then checks the
 * options against each other. The argc form only drops the program name and hands over to the
 * vector form. Parsing stops at the first error, and out may by then hold the options read before
 * it.
 */
#include "engine/platform/AppOptions.h"

#include <charconv>
#include <limits>

namespace engine {
namespace {

// Accepts only text that is a number from end to end: "12x" leaves ptr short of end, and a value
// too large for T sets ec. Signs are turned away first, since from_chars would read "-5" into an
// int.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse remains in out.
    out = AppOptions{};
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only names starting with two dashes are split, and at the first equals sign, so
        // --save-dir=a=b gives the value a=b.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const bool takesValue = name == "--save-dir" || name == "--seed" || name == "--frames" ||
                                name == "--screenshot";
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Moving i past the value keeps it from being read as an option itself, even when it
            // begins with dashes.
            value = args[++i];
        }
        // An unknown name written with =value also ends here, as takesValue is false for it.
        if (!takesValue && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (name == "--help" || name == "-h") {
            out.help = true;
        } else if (name == "--headless") {
            out.headless = true;
        } else if (name == "--save-dir") {
            if (value.empty()) {
                error = "--save-dir needs a directory";
                return false;
            }
            out.saveDir = value;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseNumber(value, seed)) {
                error = "--seed wants an unsigned whole number, not '" + value + "'";
                return false;
            }
            out.seed = seed;
        } else if (name == "--frames") {
            int frames = 0;
            // Zero parses but is refused, because frames == 0 stands for running until quit.
            if (!ParseNumber(value, frames) || frames <= 0) {
                error = "--frames wants a whole number above 0, not '" + value + "'";
                return false;
            }
            out.frames = frames;
            framesGiven = true;
        } else if (name == "--screenshot") {
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = value;
        } else {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    // Help skips the checks between options, so --help --headless succeeds without --frames;
    // errors met in the loop still come first.
    if (out.help) return true;
    if (out.headless && !out.screenshot.empty()) {
        error =
            "--screenshot needs a GPU; without a display run SDL_VIDEODRIVER=offscreen "
            "instead of --headless";
        return false;
    }
    if (out.headless && !framesGiven) {
        error = "--headless needs --frames N (there is no window to close)";
        return false;
    }
    if (!out.screenshot.empty() && !framesGiven) out.frames = 1;
    return true;
}

bool AppOptions::Parse(int argc, char** argv, AppOptions& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args, out, error);
}

std::string AppOptions::Usage(const std::string& program) {
    return "usage: " + program +
           " [--save-dir DIR] [--seed N] [--headless] [--frames N] [--screenshot FILE.png]\n"
           "  --save-dir DIR     keep the saved progress in DIR\n"
           "  --seed N           seed the game's random numbers\n"
           "  --headless         run without window, sound or GPU (with --frames N)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame as a PNG image\n"
           "Without a display, run headless, or render offscreen:\n"
           "  SDL_VIDEODRIVER=offscreen " +
           program + " --screenshot shot.png --frames 60\n";
}

}  // namespace engine
