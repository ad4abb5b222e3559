/*
 * Runs the game from a set of parsed options to an exit code. Start checks what could stop the
 * run, then installs the SDK, prepares the renderer and the input source, and builds the scene and
 * the App that steps it. Step runs a frame and then looks at the reasons to stop, leaving its
 * verdict in the shared State, and Finish turns that verdict and the closing checks into the exit
 * code. RunSession drives the three in that order; a caller with its own frame loop must keep the
 * same order.
 */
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
#include "engine/platform/Assets.h"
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

// The stream is tested after the copy, which is skipped if the file did not open. An empty file is
// no read error here: it goes to InputScript::Parse as empty text, and Parse decides.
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

// Gives 0 while there is no DataManager. That can never meet a stage goal, since goals are above
// 0.
int StageNum() {
    return DataManager::instance ? DataManager::instance->StageNum() : 0;
}

}  // namespace

// A window plays the haptic feedback on the device's vibrator or a gamepad's rumble.
struct HapticsScope {
    void On() { engine::Haptics::SetBackend(std::make_unique<engine::SdlHaptics>()); }
    // Runs even if On was never called, and when Start fails halfway, so no backend outlives the
    // State that set it.
    ~HapticsScope() { engine::Haptics::SetBackend(nullptr); }
};

// Members are destroyed in reverse order, so the App and this hold on the bot go before the world
// they were built on. The callbacks set in Start keep a plain pointer to this object; its heap
// address does not change when the unique_ptr moves into the Session.
struct Session::State {
    Options options;
    engine::Platform* platform = nullptr;
    std::shared_ptr<engine::InputScript> script;
    bool exitAsked = false;
    HapticsScope haptics;  // outlives the world
    engine::World world;
    // Stays null in a headless run. It points to the renderer got from the world and does not own
    // it.
    engine::Renderer* renderer = nullptr;
    std::shared_ptr<AutoPlay> bot;
    std::unique_ptr<engine::App> app;
    bool shot = false;
    int rc = 0;
    bool stageReached = false;
    // The sample only reads the state after a frame; it adds the real seconds the run took.
    std::ofstream sampleOut;
    std::chrono::steady_clock::time_point started;
    // Differs from the 0 that StageNum gives without a DataManager, so even then the first frame
    // that Step samples writes a line.
    int sampledStage = -1;

    void WriteSample() {
        StateDump::Json line = StateDump::Sample(world, bot.get());
        line["wall"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // An indent of -1 keeps the object on one line, as a file of one sample per line needs.
        // The replace handler puts a substitute character for invalid UTF-8, where the default
        // would throw and end the run.
        sampleOut << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        sampledStage = StageNum();
    }
};

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because destroying the unique_ptr needs the full State, which the header only
// declares.
Session::~Session() = default;

std::unique_ptr<Session> Session::Start(const Options& options, engine::Platform* platform,
                                        int& rc) {
    auto s = std::make_unique<State>();
    s->options = options;
    s->platform = platform;
    // The script comes first, so a bad one ends the run with code 2 before anything global is
    // touched.
    if (!options.script.empty()) {
        std::string error;
        s->script = LoadScript(options.script, error);
        if (!s->script) {
            Fail(error);
            rc = 2;
            return nullptr;
        }
    }
    if (!options.assetsDir.empty()) engine::SetAssetsDirectory(options.assetsDir);
    if (engine::AssetsDirectory().empty()) {
        std::string looked;
        // Joins the places into one phrase: for A and B, "looked in A, B".
        for (const std::string& place : engine::AssetsSearchPath())
            looked += (looked.empty() ? "looked in " : ", ") + place;
        if (looked.empty()) looked = "the program's own folder is unknown";
        Fail("cannot start, the game's packaged files are not found (" + looked +
             "); give --assets DIR or set MINE_ASSETS_DIR");
        rc = 1;
        return nullptr;
    }
    // Before anything is played or saved: the store stays as it was.
    if (const std::string bad = StageTemplates::CheckLayouts(); !bad.empty()) {
        Fail("cannot start, a stage layout is unreadable (" + bad + "); the save is kept");
        rc = 1;
        return nullptr;
    }
    if (!platform) {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }
    {
        Nuvo::LocalSdk::Options sdk;
        sdk.saveDir = options.saveDir;
        sdk.openPages = platform != nullptr;
        // A player answers the test ads of a window; scripted and autoplayed runs, like
        // headless ones, have every ad answer at once.
        sdk.showAds = platform && !s->script && !options.autoplay;
        // Only notes the wish to quit. Step acts on it after the frame has returned, so the world
        // is not torn down in the middle of a frame.
        sdk.onExit = [state = s.get()] { state->exitAsked = true; };
        Nuvo::Sdk::Set(std::make_unique<Nuvo::LocalSdk>(std::move(sdk)));
    }

    if (platform) s->haptics.On();

    engine::World& world = s->world;
    if (platform) {
        s->renderer = &world.Get<engine::Renderer>();
        if (!s->renderer->Init()) {
            rc = 1;
            return nullptr;
        }
    }
    // A script goes before the bot, and the bot before the window. A headless run with neither
    // sets no source here.
    auto& input = world.Get<engine::InputService>();
    if (s->script) {
        s->script->SetWidgetLocator(
            [&world](const std::string& name) { return engine::FindWidgetOnScreen(world, name); });
        input.SetSource(s->script);
    } else if (options.autoplay) {
        AutoPlay::Options habits;
        habits.takeBoosts = options.botBoosts;
        habits.buyItems = options.botItems;
        // Shared with the input service: the bot feeds the input, while Step polls it for failures
        // and the samples read it.
        s->bot = std::make_shared<AutoPlay>(world, habits);
        input.SetSource(s->bot);
    } else if (platform) {
        input.SetSource(std::make_shared<engine::SdlInputSource>(*platform));
    }
    // Headless runs step simulated time at full speed, against which a server's time says
    // nothing: they keep the device clock.
    BootScene::Options boot;
    if (platform) boot.dateUrls = BootScene::PackagedDateUrls();
    BootScene::Build(world, boot);

    s->app = std::make_unique<engine::App>(world, platform);
    if (!options.screenshot.empty() && s->renderer) {
        // This relies on the count already including the frame about to be shown, because Step
        // runs no further frame once the limit is reached. With --frames 60 the picture is taken
        // at count 60; an earlier quit leaves shot false, and Finish reports it.
        s->app->SetBeforePresent([state = s.get()] {
            if (state->app->framesStepped() == state->options.frames)
                state->shot = state->renderer->WriteScreenshot(state->options.screenshot);
        });
    }
    if (!options.sample.empty()) {
        // Opened before the first frame so that a bad path fails at once. Lines from an earlier
        // run are dropped.
        s->sampleOut.open(options.sample, std::ios::binary | std::ios::trunc);
        if (!s->sampleOut) {
            Fail("cannot write the sample to '" + options.sample + "'");
            rc = 1;
            return nullptr;
        }
    }
    // Taken last, so the "wall" seconds leave out the loading above.
    s->started = std::chrono::steady_clock::now();
    return std::unique_ptr<Session>(new Session(std::move(s)));
}

bool Session::Step() {
    State& s = *state_;
    const Options& options = s.options;
    // Tested before the frame: with a limit of 1 the first call runs a frame and the second
    // returns false.
    if (options.frames > 0 && s.app->framesStepped() >= options.frames) return false;
    if (!s.app->Frame() || s.exitAsked) return false;
    // A change of stage adds a line without moving the regular ones. At 600 frames a sample, a new
    // stage at frame 650 writes there, and the next regular line still comes at 1200.
    if (s.sampleOut.is_open() &&
        (s.app->framesStepped() % options.sampleFrames == 0 || StageNum() != s.sampledStage))
        s.WriteSample();
    // Failures are looked at before the stage goal, so a run that breaks in the frame that reaches
    // the goal still counts as failed.
    if (s.script && !s.script->failure().empty()) {
        Fail(s.script->failure());
        s.rc = 2;
        return false;
    }
    if (s.bot && !s.bot->failure().empty()) {
        Fail(s.bot->failure());
        s.rc = 1;
        return false;
    }
    if (options.untilStage > 0 && StageNum() >= options.untilStage) {
        engine::Log::Info("Stage " + std::to_string(StageNum()) + " reached after " +
                          std::to_string(s.app->framesStepped()) + " frames");
        s.stageReached = true;
        return false;
    }
    return true;
}

// The first fault decides the exit code: later checks still print their line but set rc only while
// it is 0.
int Session::Finish() {
    State& s = *state_;
    const Options& options = s.options;
    int rc = s.rc;
    const int stepped = s.app->framesStepped();
    if (s.sampleOut.is_open()) {
        s.WriteSample();
        // Pushes out buffered lines, so that a write error such as a full disk shows in the stream
        // state tested next.
        s.sampleOut.flush();
        if (!s.sampleOut) {
            Fail("cannot write the sample to '" + options.sample + "'");
            if (rc == 0) rc = 1;
        }
    }
    if (rc == 0 && options.untilStage > 0 && !s.stageReached) {
        Fail("stage " + std::to_string(options.untilStage) + " not reached in " +
             std::to_string(stepped) + " frames (at stage " + std::to_string(StageNum()) + ")");
        rc = 1;
    }
    if (!options.screenshot.empty()) {
        if (!s.shot) {
            Fail("no screenshot written (" + std::to_string(stepped) + " of " +
                 std::to_string(options.frames) + " frames ran)");
            if (rc == 0) rc = 1;
        } else {
            engine::Log::Info("Screenshot " + options.screenshot + " after " +
                              std::to_string(stepped) + " frames, " +
                              std::to_string(s.renderer->drawCalls()) + " draw calls");
        }
    }
    // Written after a fault too, so a failed run leaves its state to look at. The cast gives null
    // if the installed SDK is of another kind.
    if (!options.dump.empty()) {
        const auto* sdk = dynamic_cast<const Nuvo::LocalSdk*>(&Nuvo::Sdk::Get());
        std::string error;
        if (!StateDump::Write(options.dump, StateDump::Build(s.world, sdk), error)) {
            Fail(error);
            if (rc == 0) rc = 1;
        }
    }
    return rc;
}

engine::World& Session::world() {
    return state_->world;
}

// The session is destroyed on return, after Finish, so the world is gone before the caller goes on
// to close the store.
int RunSession(const Options& options, engine::Platform* platform) {
    int rc = 0;
    std::unique_ptr<Session> session = Session::Start(options, platform, rc);
    if (!session) return rc;
    while (session->Step()) {
    }
    return session->Finish();
}

}  // namespace app
