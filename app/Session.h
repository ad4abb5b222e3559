// One run of the game program after its options are parsed and the store is open: builds
// the world and its scene, picks the input (the window, a script or the autoplay bot), runs
// the frames and ends the way a player's quit does. With --dump the state is written after
// the last frame.
//
// Exit codes: 0 a clean run; 1 the game or the bot found a fault (a broken invariant, a
// stage goal not reached, no screenshot or dump written, the packaged files not found or a
// stage layout among them missing or malformed: then nothing runs and the store is left as
// it was); 2 a bad script (unreadable, not
// valid, or a tap on a widget that is not on screen). Each failure prints one line.
#pragma once

#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

#include <memory>

namespace app {

// `platform` is null for headless runs, else open.
int RunSession(const Options& options, engine::Platform* platform);

// The same run a frame at a time, for hosts that own the frame loop (the browser calls back
// once per display frame): Start, then Step until it returns false, then Finish.
class Session {
public:
    // Null, with `rc` set and the line printed, when the run cannot start.
    static std::unique_ptr<Session> Start(const Options& options, engine::Platform* platform,
                                          int& rc);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One frame; false once the run is over (quit, a fault, the frame limit, the stage).
    bool Step();
    // Ends the run (screenshot and dump checks) and gives its exit code.
    int Finish();
    // The running game (for the page's state query).
    engine::World& world();

private:
    struct State;
    explicit Session(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace app
