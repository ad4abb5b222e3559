// The program: parses the options, opens the store and the window (or runs headless), runs
// the session (see app/Session.h) and saves the store at the end, as a player's quit does.
// Windowed runs play sound; headless runs are silent. A bad command line prints one line
// and exits 2.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "mine";
    app::Options options;
    std::string error;
    if (!app::Options::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "mine: %s (usage: %s --help)\n", error.c_str(), program.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Options::Usage(program).c_str(), stdout);
        return 0;
    }
    if (options.seed) engine::Random::InitState(*options.seed);
    engine::Audio::SetSoundOff(options.headless);
    if (options.saveDir.empty()) options.saveDir = engine::PlayerPrefs::DefaultDirectory();
    engine::PlayerPrefs::Open(options.saveDir);

    engine::Platform platform;
    if (!options.headless && !platform.Open()) {
        std::fprintf(stderr,
                     "mine: cannot open the game window: %s\n"
                     "With no display, run headless or render offscreen:\n"
                     "  %s --headless --frames 600\n"
                     "  SDL_VIDEODRIVER=offscreen %s --screenshot shot.png --frames 60\n",
                     platform.error().c_str(), program.c_str(), program.c_str());
        engine::PlayerPrefs::Close();
        return 1;
    }
    const int rc = app::RunSession(options, options.headless ? nullptr : &platform);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    platform.Close();
    return rc;
}
