// One run of the game program after its options are parsed and the store is open: builds
// the world and its scene, picks the input (the window, a script or the autoplay bot), runs
// the frames and ends the way a player's quit does. With --dump the state is written after
// the last frame.
//
// Exit codes: 0 a clean run; 1 the game or the bot found a fault (a broken invariant, a
// stage goal not reached, no screenshot or dump written, a packaged stage layout missing or
// malformed: then nothing runs and the store is left as it was); 2 a bad script (unreadable, not
// valid, or a tap on a widget that is not on screen). Each failure prints one line.
#pragma once

#include "engine/platform/AppOptions.h"
#include "engine/platform/Platform.h"

namespace app {

// `platform` is null for headless runs, else open.
int RunSession(const engine::AppOptions& options, engine::Platform* platform);

}  // namespace app
