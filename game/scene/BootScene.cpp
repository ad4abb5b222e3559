/*
 * Reads the network clock's address list from a JSON setting and puts the start-up object into a
 * world. PackagedDateUrls loads the text and hands it to DateUrlsFromText, which keeps the entries
 * that IsWebAddress accepts. Build reads no file: it copies the addresses from its options into
 * NetTime's shared list before it adds the NetTime component.
 */
#include "game/scene/BootScene.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/scene/GameScene.h"
#include "game/services/Crash_Script.h"
#include "game/services/GameController.h"
#include "game/services/NetTime.h"

namespace BootScene {

namespace {
bool IsWebAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}
}  // namespace

std::vector<std::string> PackagedDateUrls(const std::string& path) {
    const std::string file = path.empty() ? engine::AssetPath("net_time.json") : path;
    std::ifstream in(file, std::ios::binary);
    // A missing file gives an empty list without a log line, unlike malformed text.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return DateUrlsFromText(text.str());
}

std::vector<std::string> DateUrlsFromText(const std::string& text) {
    std::vector<std::string> urls;
    // Text nested too deeply is never parsed, and the false argument makes a syntax error yield a
    // discarded value instead of an exception, so both end in the error branch below.
    const nlohmann::json j = engine::JsonNestingWithin(text)
                                 ? nlohmann::json::parse(text, nullptr, false)
                                 : nlohmann::json(nlohmann::json::value_t::discarded);
    auto it = j.is_object() ? j.find("dateUrls") : j.end();
    if (j.is_discarded() || !j.is_object() || it == j.end() || !it->is_array()) {
        engine::Log::Error("net_time.json has no list of addresses; the device clock is used");
        return urls;
    }
    for (const auto& u : *it) {
        if (u.is_string() && IsWebAddress(u.get<std::string>()))
            urls.push_back(u.get<std::string>());
    }
    return urls;
}

engine::GameObject* Build(engine::World& world, const Options& options) {
    NetTime::dateUrls = options.dateUrls;
    engine::GameObject* go = nullptr;
    {
        engine::World::BuildScope scope(world);
        go = world.CreateGameObject("GameController");
        auto* gc = go->AddComponent<GameController>();
        gc->isPingCePackage = options.isPingCePackage;
        gc->isSuCaiPackage = options.isSuCaiPackage;
        gc->isShowDebug = options.isShowDebug;
        gc->loadGameScene = [](engine::World& w) { GameScene::Build(w); };
        go->AddComponent<NetTime>();
        go->AddComponent<Crash_Script>();
    }
    return go;
}

}  // namespace BootScene
