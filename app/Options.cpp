/*
 * Turns the command line into an Options value, or into one line of error text. Parse walks the
 * arguments once from left to right, splits off or fetches an option's value, checks and stores
 * it, and stops with false at the first bad one. Rules that join several options wait until the
 * walk is over, so the order of the arguments does not matter to them. A repeated option
 * overwrites its earlier value. The argc/argv form drops the program name and hands over to the
 * vector form.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/FloatText.h"

namespace app {
namespace {

// Accepts the text only if the whole of it is one number. Parsing stops at the first character
// that does not fit, so "12x" yields 12 but leaves ptr short of end and is refused; a whole number
// too large for T comes back as an error in ec. A leading sign is refused up front, for signed
// types too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = engine::FromChars(text.data(), end, out);
    } else {
        result = std::from_chars(text.data(), end, out);
    }
    return result.ec == std::errc() && result.ptr == end;
}

// Refuses the empty value that "--dump=" or an empty argument gives. Session takes an empty file
// name to mean that the option was not given, so letting it through would drop the request without
// a word.
bool NeedsFile(const std::string& name, const std::string& value, std::string& error) {
    if (!value.empty()) return true;
    error = name + " needs a file name";
    return false;
}

}  // namespace

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse survives. After a failure, out
    // holds what was read up to the bad argument and is not meant for use.
    out = Options{};
    bool framesGiven = false, secondsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits at the first '=', so "--script=a=b" names the file "a=b". Only names that begin
        // with "--" are split; the rfind from position 0 is a prefix test.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // A new option with a value must be listed here as well as in the chain below. Without
        // that its value is not fetched, and its --name=value form is refused.
        const bool takesValue = name == "--save-dir" || name == "--assets" || name == "--seed" ||
                                name == "--frames" || name == "--seconds" ||
                                name == "--screenshot" || name == "--script" || name == "--dump" ||
                                name == "--until-stage" || name == "--sample" ||
                                name == "--sample-seconds";
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Steps over the value so that the loop does not read it as an option. One leading
            // dash is let through: "--seed -5" reaches ParseNumber, which refuses it with the
            // message for --seed.
            value = args[++i];
            // "--script --save-dir D" lacks the script, it does not name a file "--save-dir"
            // (a name that starts so can still be given as --script=NAME or ./NAME).
            if (value.rfind("--", 0) == 0) {
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on error
                error = name + " needs a value before the option '" + value + "'";
                return false;
            }
        }
        if (!takesValue && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (name == "--help" || name == "-h") {
            out.help = true;
        } else if (name == "--headless") {
            out.headless = true;
        } else if (name == "--save-dir") {
            // An empty directory stands for the default choice elsewhere in the program, so it
            // cannot be given as a value.
            if (value.empty()) {
                error = "--save-dir needs a directory";
                return false;
            }
            out.saveDir = value;
        } else if (name == "--assets") {
            if (value.empty()) {
                error = "--assets needs a directory";
                return false;
            }
            out.assetsDir = value;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!ParseNumber(value, seed)) {
                error = "--seed wants an unsigned whole number, not '" + value + "'";
                return false;
            }
            out.seed = seed;
        } else if (name == "--frames") {
            int frames = 0;
            if (!ParseNumber(value, frames) || frames <= 0) {
                error = "--frames wants a whole number above 0, not '" + value + "'";
                return false;
            }
            out.frames = frames;
            framesGiven = true;
        } else if (name == "--seconds") {
            // The tests run in this order because lround has no usable result for infinity, NaN or
            // a value out of range. 2.5 seconds become 150 frames; 0.008 seconds are 0.48 frames,
            // round to 0 and are refused, since 0 frames would mean no limit.
            double seconds = 0.0;
            // Frames are whole: S is rounded to the nearest frame, which must exist.
            if (!ParseNumber(value, seconds) || !std::isfinite(seconds) ||
                seconds * 60.0 >= double(std::numeric_limits<int>::max()) ||
                std::lround(seconds * 60.0) < 1) {
                error = "--seconds wants a number of seconds of at least 1/60, not '" + value + "'";
                return false;
            }
            out.frames = static_cast<int>(std::lround(seconds * 60.0));
            secondsGiven = true;
        } else if (name == "--until-stage") {
            int stage = 0;
            if (!ParseNumber(value, stage) || stage <= 0) {
                error = "--until-stage wants a whole number above 0, not '" + value + "'";
                return false;
            }
            out.untilStage = stage;
        } else if (name == "--autoplay") {
            out.autoplay = true;
        } else if (name == "--bot-boosts") {
            out.botBoosts = true;
        } else if (name == "--bot-items") {
            out.botItems = true;
        } else if (name == "--sample") {
            if (!NeedsFile(name, value, error)) return false;
            out.sample = value;
        } else if (name == "--sample-seconds") {
            // The limit of 86400 seconds gives 5184000 frames, well within an int. The lower bound
            // matters as much: Session::Step takes the frame count modulo sampleFrames, which
            // therefore must not be 0.
            double seconds = 0.0;
            if (!ParseNumber(value, seconds) || !std::isfinite(seconds) || seconds > 86400.0 ||
                std::lround(seconds * 60.0) < 1) {
                error = "--sample-seconds wants a number of seconds of at least 1/60, not '" +
                        value + "'";
                return false;
            }
            out.sampleFrames = static_cast<int>(std::lround(seconds * 60.0));
        } else if (name == "--screenshot") {
            if (!NeedsFile(name, value, error)) return false;
            out.screenshot = value;
        } else if (name == "--script") {
            if (!NeedsFile(name, value, error)) return false;
            out.script = value;
        } else if (name == "--dump") {
            if (!NeedsFile(name, value, error)) return false;
            out.dump = value;
        } else {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    // Help wins over the rules below, so "--headless --help" works without a frame count. A bad
    // argument anywhere on the line has already failed in the loop.
    if (out.help) return true;
    if (framesGiven && secondsGiven) {
        error = "--frames and --seconds both say when to stop; give one of them";
        return false;
    }
    if (out.autoplay && !out.script.empty()) {
        error = "--autoplay and --script both drive the input; give one of them";
        return false;
    }
    if ((out.botBoosts || out.botItems) && !out.autoplay) {
        // With both habits given, only --bot-boosts is named in the message.
        error = std::string(out.botBoosts ? "--bot-boosts" : "--bot-items") +
                " is a habit of the bot; give --autoplay too";
        return false;
    }
    // From here on the flag means that either option set a frame limit. The two had to stay apart
    // until the test above, as both write out.frames.
    framesGiven = framesGiven || secondsGiven;
    if (out.headless && !out.screenshot.empty()) {
        error =
            "--screenshot needs a GPU; without a display run SDL_VIDEODRIVER=offscreen "
            "instead of --headless";
        return false;
    }
    if (out.headless && !framesGiven) {
        error = "--headless needs --frames N or --seconds S (there is no window to close)";
        return false;
    }
    // The picture is taken when the count of frames reaches out.frames, so a lone --screenshot
    // needs a limit: one frame.
    if (!out.screenshot.empty() && !framesGiven) out.frames = 1;
    return true;
}

bool Options::Parse(int argc, char** argv, Options& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args, out, error);
}

// This text is kept by hand beside Parse, so a changed option needs a change here too. The program
// name goes in twice, at the top and in the closing example.
std::string Options::Usage(const std::string& program) {
    return "usage: " + program +
           " [--save-dir DIR] [--assets DIR] [--seed N] [--headless]\n"
           "       [--frames N | --seconds S]\n"
           "       [--script FILE | --autoplay [--bot-boosts] [--bot-items]]\n"
           "       [--until-stage N] [--dump FILE] [--sample FILE [--sample-seconds S]]\n"
           "       [--screenshot FILE.png]\n"
           "  --save-dir DIR     keep the saved progress in DIR\n"
           "  --assets DIR       read the game's packaged files from DIR (also MINE_ASSETS_DIR;\n"
           "                     by default they are found beside the program)\n"
           "  --seed N           seed the game's random numbers\n"
           "  --headless         run without window, sound or GPU (with --frames or --seconds)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time (60 frames a second)\n"
           "  --script FILE      play the JSON input timeline in FILE\n"
           "  --autoplay         let the bot play, checking the game's invariants every frame\n"
           "  --bot-boosts       the bot watches the videos of the reward pick-ups it meets\n"
           "  --bot-items        the bot buys pickaxes and hats when its diamonds pay\n"
           "  --until-stage N    quit once stage N has been reached\n"
           "  --dump FILE        write the game's state as JSON at the end\n"
           "  --sample FILE      append a line of the game's state to FILE every S seconds\n"
           "                     of game time (default 10), at each new stage and at the end\n"
           "  --screenshot FILE  write the last frame as a PNG image\n"
           "Without a display, run headless, or render offscreen:\n"
           "  SDL_VIDEODRIVER=offscreen " +
           program + " --screenshot shot.png --frames 60\n";
}

}  // namespace app
