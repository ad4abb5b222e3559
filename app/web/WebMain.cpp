// The program in a page. The browser owns the frame loop: main() starts loading the saves
// from the browser's storage and returns; once they are in, the window (the page's canvas)
// opens and the browser calls one frame per display frame. Everything the frames use lives
// on the heap for the life of the page.
//
// The page passes its address's query as options (?seed=7&autoplay: --seed 7 --autoplay).
// The store lives in /save, kept in IndexedDB: written back after every save, and saved
// when the page is hidden or left.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebStorage.h"
#include "engine/store/PlayerPrefs.h"
#include "game/scene/StateDump.h"
#include "sdk/LocalSdk.h"

namespace {

constexpr const char* kSaveDir = "/save";

struct WebGame {
    app::Options options;
    engine::Platform platform;
    std::unique_ptr<app::Session> session;
    bool over = false;
};

WebGame* game = nullptr;

void Frame(void* arg) {
    auto* g = static_cast<WebGame*>(arg);
    if (g->over || g->session->Step()) return;
    g->over = true;
    const int rc = g->session->Finish();
    engine::PlayerPrefs::Save();
    emscripten_cancel_main_loop();
    engine::Log::Info("The game ended (exit code " + std::to_string(rc) + ")");
}

void Begin() {
    WebGame& g = *game;
    engine::PlayerPrefs::SetAfterSave(engine::WebStorage::Persist);
    engine::PlayerPrefs::Open(kSaveDir);
    if (!g.platform.Open()) {
        std::fprintf(stderr, "mine: cannot open the game's canvas: %s\n",
                     g.platform.error().c_str());
        return;
    }
    int rc = 0;
    g.session = app::Session::Start(g.options, &g.platform, rc);
    if (!g.session) return;
    engine::WebStorage::OnLeave([] { engine::PlayerPrefs::Save(); });
    emscripten_set_main_loop_arg(Frame, game, 0, 0);
}

}  // namespace

// The game's state as JSON (the dump's frame, time, prefs, hud, player, stage, gold and
// dia), for the page and its tests; "null" before the game runs. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mine_state() {
    static std::string text;
    if (!game || !game->session) return "null";
    const auto* sdk = dynamic_cast<const Nuvo::LocalSdk*>(&Nuvo::Sdk::Get());
    StateDump::Json dump = StateDump::Build(game->session->world(), sdk);
    dump.erase("log");
    dump.erase("events");
    text = dump.dump();
    return text.c_str();
}

int main(int argc, char** argv) {
    game = new WebGame;
    std::string error;
    if (!app::Options::Parse(argc, argv, game->options, error)) {
        std::fprintf(stderr, "mine: %s\n", error.c_str());
        return 2;
    }
    if (game->options.seed) engine::Random::InitState(*game->options.seed);
    engine::Audio::SetSoundOff(false);
    game->options.saveDir = kSaveDir;
    engine::WebStorage::Mount(kSaveDir, Begin);
    return 0;
}
