#include "app/Session.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/platform/App.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/render/Renderer.h"
#include "game/economy/DataManager.h"
#include "game/scene/AutoPlay.h"
#include "game/scene/BootScene.h"
#include "game/scene/StageTemplates.h"
#include "game/scene/StateDump.h"
#include "sdk/LocalSdk.h"

namespace app {
namespace {

void Fail(const std::string& line) {
    std::fprintf(stderr, "mine: %s\n", line.c_str());
}

std::unique_ptr<engine::InputScript> LoadScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        error = "cannot read the script '" + path + "'";
        return nullptr;
    }
    return engine::InputScript::Parse(text.str(), error);
}

int StageNum() {
    return DataManager::instance ? DataManager::instance->StageNum() : 0;
}

}  // namespace

int RunSession(const engine::AppOptions& options, engine::Platform* platform) {
    std::shared_ptr<engine::InputScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = LoadScript(options.script, error);
        if (!script) {
            Fail(error);
            return 2;
        }
    }
    // Before anything is played or saved: the store stays as it was.
    if (const std::string bad = StageTemplates::CheckLayouts(); !bad.empty()) {
        Fail("cannot start, a stage layout is unreadable (" + bad + "); the save is kept");
        return 1;
    }
    if (!platform) {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }
    bool exitAsked = false;
    {
        Nuvo::LocalSdk::Options sdk;
        sdk.saveDir = options.saveDir;
        sdk.openPages = platform != nullptr;
        // A player answers the test ads of a window; scripted and autoplayed runs, like
        // headless ones, have every ad answer at once.
        sdk.showAds = platform && !script && !options.autoplay;
        sdk.onExit = [&exitAsked] { exitAsked = true; };
        Nuvo::Sdk::Set(std::make_unique<Nuvo::LocalSdk>(std::move(sdk)));
    }

    // A window plays the haptic feedback on the device's vibrator or a gamepad's rumble.
    struct HapticsScope {
        explicit HapticsScope(bool on) {
            if (on) engine::Haptics::SetBackend(std::make_unique<engine::SdlHaptics>());
        }
        ~HapticsScope() { engine::Haptics::SetBackend(nullptr); }
    } haptics(platform != nullptr);

    engine::World world;
    engine::Renderer* renderer = nullptr;
    if (platform) {
        renderer = &world.Get<engine::Renderer>();
        if (!renderer->Init()) return 1;
    }
    std::shared_ptr<AutoPlay> bot;
    auto& input = world.Get<engine::InputService>();
    if (script) {
        script->SetWidgetLocator(
            [&world](const std::string& name) { return engine::FindWidgetOnScreen(world, name); });
        input.SetSource(script);
    } else if (options.autoplay) {
        AutoPlay::Options habits;
        habits.takeBoosts = options.botBoosts;
        habits.buyItems = options.botItems;
        bot = std::make_shared<AutoPlay>(world, habits);
        input.SetSource(bot);
    } else if (platform) {
        input.SetSource(std::make_shared<engine::SdlInputSource>(*platform));
    }
    // Headless runs step simulated time at full speed, against which a server's time says
    // nothing: they keep the device clock.
    BootScene::Options boot;
    if (platform) boot.dateUrls = BootScene::PackagedDateUrls();
    BootScene::Build(world, boot);

    engine::App app(world, platform);
    bool shot = false;
    if (!options.screenshot.empty() && renderer) {
        app.SetBeforePresent([&] {
            if (app.framesStepped() == options.frames)
                shot = renderer->WriteScreenshot(options.screenshot);
        });
    }

    // The sample only reads the state after a frame; it adds the real seconds the run took.
    std::ofstream sampleOut;
    if (!options.sample.empty()) {
        sampleOut.open(options.sample, std::ios::binary | std::ios::trunc);
        if (!sampleOut) {
            Fail("cannot write the sample to '" + options.sample + "'");
            return 1;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    int sampledStage = -1;
    auto writeSample = [&] {
        StateDump::Json line = StateDump::Sample(world, bot.get());
        line["wall"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        sampleOut << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        sampledStage = StageNum();
    };

    int rc = 0;
    bool stageReached = false;
    while (options.frames <= 0 || app.framesStepped() < options.frames) {
        if (!app.Frame() || exitAsked) break;
        if (sampleOut.is_open() &&
            (app.framesStepped() % options.sampleFrames == 0 || StageNum() != sampledStage))
            writeSample();
        if (script && !script->failure().empty()) {
            Fail(script->failure());
            rc = 2;
            break;
        }
        if (bot && !bot->failure().empty()) {
            Fail(bot->failure());
            rc = 1;
            break;
        }
        if (options.untilStage > 0 && StageNum() >= options.untilStage) {
            engine::Log::Info("Stage " + std::to_string(StageNum()) + " reached after " +
                              std::to_string(app.framesStepped()) + " frames");
            stageReached = true;
            break;
        }
    }
    const int stepped = app.framesStepped();
    if (sampleOut.is_open()) {
        writeSample();
        sampleOut.flush();
        if (!sampleOut) {
            Fail("cannot write the sample to '" + options.sample + "'");
            if (rc == 0) rc = 1;
        }
    }
    if (rc == 0 && options.untilStage > 0 && !stageReached) {
        Fail("stage " + std::to_string(options.untilStage) + " not reached in " +
             std::to_string(stepped) + " frames (at stage " + std::to_string(StageNum()) + ")");
        rc = 1;
    }
    if (!options.screenshot.empty()) {
        if (!shot) {
            Fail("no screenshot written (" + std::to_string(stepped) + " of " +
                 std::to_string(options.frames) + " frames ran)");
            if (rc == 0) rc = 1;
        } else {
            engine::Log::Info("Screenshot " + options.screenshot + " after " +
                              std::to_string(stepped) + " frames, " +
                              std::to_string(renderer->drawCalls()) + " draw calls");
        }
    }
    if (!options.dump.empty()) {
        const auto* sdk = dynamic_cast<const Nuvo::LocalSdk*>(&Nuvo::Sdk::Get());
        std::string error;
        if (!StateDump::Write(options.dump, StateDump::Build(world, sdk), error)) {
            Fail(error);
            if (rc == 0) rc = 1;
        }
    }
    return rc;
}

}  // namespace app
