// The first scene of a run: the start-up component (GameController), the network clock
// and the graphics-driver workaround, on one object that lives for the whole run. The
// start-up component prepares the run when the scene is built and, on the first frame,
// builds the game scene (GameScene::Build) into the same world.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace BootScene {

struct Options {
    // Addresses the network clock asks for their "Date" header; none: the device clock.
    std::vector<std::string> dateUrls;
    // Scene flags of the start-up component.
    bool isPingCePackage = false;
    bool isSuCaiPackage = false;
    bool isShowDebug = true;
};

// The packaged setting "net_time.json" ({"dateUrls": [...]}, under the assets folder):
// its addresses that are web addresses; none when the file is missing or unreadable.
std::vector<std::string> PackagedDateUrls(const std::string& path = "");
// The web addresses of a net_time.json text; none, with an error line, when it has no list.
std::vector<std::string> DateUrlsFromText(const std::string& text);

// Builds the boot scene into an empty world; returns the start-up component's object.
engine::GameObject* Build(engine::World& world, const Options& options);

}  // namespace BootScene
