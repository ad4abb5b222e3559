// The program: parses the options, opens the window (or runs headless), builds the scene
// and runs the frame loop until the window closes or the asked frames are done. Windowed
// runs read the window's input and play sound; headless runs are silent.
#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/DemoCanvas.h"
#include "game/presentation/AudioManager.h"
#include "game/scene/SoundRig.h"

namespace {

int Run(const engine::AppOptions& options, engine::Platform* platform) {
    engine::World world;
    engine::Renderer* renderer = nullptr;
    if (platform) {
        renderer = &world.Get<engine::Renderer>();
        if (!renderer->Init()) return 1;
        world.Get<engine::InputService>().SetSource(
            std::make_shared<engine::SdlInputSource>(*platform));
    }
    engine::DemoScene::Build(world);
    SoundRig::Build(world);  // its music starts with the first frame
    engine::DemoCanvas::Build(world).button->onClick.AddListener([] {
        if (AudioManager::instance) AudioManager::instance->PlayUpgradeSound();
    });

    engine::App app(world, platform);
    bool shot = false;
    if (!options.screenshot.empty() && renderer) {
        app.SetBeforePresent([&] {
            if (app.framesStepped() == options.frames)
                shot = renderer->WriteScreenshot(options.screenshot);
        });
    }
    const int stepped = app.Run(options.frames);
    if (!options.screenshot.empty()) {
        if (!shot) {
            std::fprintf(stderr, "mine: no screenshot written (%d of %d frames ran)\n", stepped,
                         options.frames);
            return 1;
        }
        engine::Log::Info("Screenshot " + options.screenshot + " after " + std::to_string(stepped) +
                          " frames, " + std::to_string(renderer->drawCalls()) + " draw calls");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "mine";
    engine::AppOptions options;
    std::string error;
    if (!engine::AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "mine: %s\n%s", error.c_str(),
                     engine::AppOptions::Usage(program).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::AppOptions::Usage(program).c_str(), stdout);
        return 0;
    }
    if (options.seed) engine::Random::InitState(*options.seed);
    engine::Audio::SetSoundOff(options.headless);
    engine::PlayerPrefs::Open(options.saveDir.empty() ? engine::PlayerPrefs::DefaultDirectory()
                                                      : options.saveDir);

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
    const int rc = Run(options, options.headless ? nullptr : &platform);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    platform.Close();
    return rc;
}
