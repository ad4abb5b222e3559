/*
 * Picks the assets folder on first use and keeps the answer in one function-local static, which
 * SetAssetsDirectory overwrites or clears.
 */
#include "engine/platform/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::optional<std::string>& Chosen() {
    static std::optional<std::string> chosen;
    return chosen;
}

}  // namespace

std::string FirstExistingDirectory(const std::vector<std::string>& places) {
    for (const std::string& place : places) {
        std::error_code ec;
        // With the error_code overload, a place that cannot be examined counts as no directory
        // instead of throwing.
        if (fs::is_directory(place, ec)) return place;
    }
    return "";
}

const std::string& AssetsDirectory() {
    std::optional<std::string>& chosen = Chosen();
    if (!chosen) {
        const char* env = std::getenv("MINE_ASSETS_DIR");
        // An empty variable counts as unset. An empty search result is kept too, so a failed
        // search is not repeated.
        chosen = env && *env ? std::string(env) : FirstExistingDirectory(AssetsSearchPath());
    }
    return *chosen;
}

std::string AssetPath(const std::string& name) {
    return (fs::path(AssetsDirectory()) / name).string();
}

void SetAssetsDirectory(const std::string& directory) {
    if (directory.empty()) {
        Chosen().reset();
    } else {
        Chosen() = directory;
    }
}

}  // namespace engine
