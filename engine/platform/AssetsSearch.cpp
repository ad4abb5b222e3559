#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/Assets.h"

// The install target's assets seen from its program folder; the build sets it from its
// install directories.
#ifndef MINE_INSTALLED_ASSETS
#define MINE_INSTALLED_ASSETS "../share/mine/assets"
#endif

namespace engine {
namespace fs = std::filesystem;

std::string ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) return exe.parent_path().string();
    // Systems without /proc: SDL asks the operating system its own way (no SDL_Init needed).
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        return dir;
    }
    return "";
}

std::vector<std::string> AssetsSearchPath(const std::string& executableDirectory) {
    const std::string exe =
        executableDirectory.empty() ? ExecutableDirectory() : executableDirectory;
    if (exe.empty()) return {};
    const fs::path dir(exe);
    return {(dir / "assets").string(), (dir / MINE_INSTALLED_ASSETS).lexically_normal().string()};
}

}  // namespace engine
