// Opening a web page for the player, outside the game: the desktop's browser (xdg-open, or
// the opener given), or a new tab beside the game's page. The address is passed as data,
// never through a shell, and the game never waits for the opener: a slow one would freeze
// the frame.
#pragma once

#include <string>

namespace engine {

// False when no opener could be started (the desktop has no such program).
bool OpenInBrowser(const std::string& url, const std::string& opener = "xdg-open");

}  // namespace engine
