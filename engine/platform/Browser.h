// Opening a web page for the player, outside the game: the desktop's browser (xdg-open), or
// a new tab beside the game's page. The address is passed as data, never through a shell.
#pragma once

#include <string>

namespace engine {

// False when no opener could be started (the desktop has no xdg-open).
bool OpenInBrowser(const std::string& url);

}  // namespace engine
