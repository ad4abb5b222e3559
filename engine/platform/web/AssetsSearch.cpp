#include "engine/platform/Assets.h"

namespace engine {

// A page has no executable of its own: the build preloads the packaged files into the
// page's file system under "/assets".
std::string ExecutableDirectory() {
    return "";
}

std::vector<std::string> AssetsSearchPath(const std::string&) {
    return {"/assets"};
}

}  // namespace engine
