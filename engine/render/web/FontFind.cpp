// The page's font lookup: the page ships one font, cut to the characters the game shows
// (see tools/web_font.py), preloaded into its file system; every pattern finds it.
#include <sys/stat.h>

#include "engine/render/Font.h"

namespace engine {

bool Font::Find(const std::string&, std::string& path, int& faceIndex) {
    static const char* kPackaged = "/fonts/game-font.ttf";
    struct stat info {};
    if (stat(kPackaged, &info) != 0) return false;
    path = kPackaged;
    faceIndex = 0;
    return true;
}

}  // namespace engine
