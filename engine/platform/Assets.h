// Where the files packaged with the program (stage layouts, settings, the publisher's files)
// are read from. The program never relies on the directory it was started in, nor on where
// it was built: it looks beside its own executable.
//
// On the desktop the folder is, first found:
//   1. the one given by SetAssetsDirectory (the program's option), else $MINE_ASSETS_DIR;
//      either is taken as given, found or not;
//   2. `<exe>/assets`, where <exe> is the executable's directory: the build tree links its
//      assets there, and an unpacked copy of the program may carry them so;
//   3. `<exe>/<install path>`, the assets of an installed program (by default
//      `<exe>/../share/mine/assets`, the install target's layout).
// A page has no executable: its packaged files are preloaded under "/assets".
// Main thread; the search runs at the first call of AssetsDirectory() (and again after
// SetAssetsDirectory("")).
#pragma once

#include <string>
#include <vector>

namespace engine {

// The assets folder; "" when none of the places holds one.
const std::string& AssetsDirectory();
// `name` inside the assets folder ("stages/stage_00.json" → "<assets>/stages/stage_00.json");
// with no folder found, `name` alone (the game program refuses to start without the folder,
// so only tests and tools meet this).
std::string AssetPath(const std::string& name);
// Chooses the folder instead of the search ("" goes back to searching).
void SetAssetsDirectory(const std::string& directory);

// The places searched, in order, for an executable in `executableDirectory` ("" for the
// running program's own). Without a known executable directory, none; a page's is
// {"/assets"}.
std::vector<std::string> AssetsSearchPath(const std::string& executableDirectory = "");
// The first of `places` that is a directory; "" when none is.
std::string FirstExistingDirectory(const std::vector<std::string>& places);
// The running program's directory, from the operating system; "" when it cannot tell.
std::string ExecutableDirectory();

}  // namespace engine
