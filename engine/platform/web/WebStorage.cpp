/*
 * Connects the game to the browser's IndexedDB file system, whose syncs finish asynchronously.
 * Calls go out through the EM_JS functions, and JavaScript reports back through the exported mine_
 * functions, which reach the callbacks kept in function-local statics. Mount has to come first: it
 * creates the state object without which a persist request returns at once.
 */
#include "engine/platform/WebStorage.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine::WebStorage {
namespace {

std::function<void()>& Ready() {
    static std::function<void()> ready;
    return ready;
}

std::function<void()>& Leave() {
    static std::function<void()> leave;
    return leave;
}

}  // namespace
}  // namespace engine::WebStorage

extern "C" {

EMSCRIPTEN_KEEPALIVE void mine_storage_loaded(int ok) {
    if (!ok) engine::Log::Warning("WebStorage: the saved files could not be read; starting afresh");
    // Moved to a local before it runs, so a callback that mounts again can store its successor
    // without replacing the function being executed.
    auto ready = std::move(engine::WebStorage::Ready());
    if (ready) ready();
}

EMSCRIPTEN_KEEPALIVE void mine_storage_persisted(int ok) {
    if (!ok) engine::Log::Error("WebStorage: writing the saved files to the browser failed");
}

EMSCRIPTEN_KEEPALIVE void mine_page_leaving() {
    if (engine::WebStorage::Leave()) engine::WebStorage::Leave()();
}

}  // extern "C"

namespace {

// clang-format off
EM_JS(void, MountJs, (const char* directory), {
    var dir = UTF8ToString(directory);
    try { FS.mkdir(dir); } catch (e) {}
    FS.mount(IDBFS, {}, dir);
    Module.mineStorage = { busy: false, again: false, done: 0 };
    FS.syncfs(true, function(err) { _mine_storage_loaded(err ? 0 : 1); });
});

EM_JS(void, PersistJs, (void), {
    var s = Module.mineStorage;
    if (!s) return;
    if (s.busy) { s.again = true; return; }
    var run = function() {
        s.busy = true;
        // Cleared before the sync starts, so a request arriving during it sets the flag again;
        // three such requests cause one further write.
        s.again = false;
        FS.syncfs(false, function(err) {
            s.busy = false;
            s.done++;
            _mine_storage_persisted(err ? 0 : 1);
            if (s.again) run();
        });
    };
    run();
});

EM_JS(void, OnLeaveJs, (void), {
    var leaving = function() { _mine_page_leaving(); };
    document.addEventListener('visibilitychange', function() {
        // Leaving can raise both this event and pagehide, so the save function must bear running
        // twice.
        if (document.visibilityState === 'hidden') leaving();
    });
    window.addEventListener('pagehide', leaving);
});
// clang-format on

}  // namespace

namespace engine::WebStorage {

void Mount(const std::string& directory, std::function<void()> ready) {
    // Stored before mounting starts, because the completion takes it from there.
    Ready() = std::move(ready);
    MountJs(directory.c_str());
}

void Persist() {
    PersistJs();
}

void OnLeave(std::function<void()> save) {
    Leave() = std::move(save);
    OnLeaveJs();
}

}  // namespace engine::WebStorage
