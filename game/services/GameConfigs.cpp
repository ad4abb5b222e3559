/*
 * Parses the channel settings and settles on one record for the run. Parse fills `configs`,
 * GetConfigOfChannel indexes them and picks by channel, and channelConfig is the static way in,
 * which goes through the file held by NetServe. The choice is kept in the static channelCfg, so
 * once it is set, later calls return it whatever file is loaded.
 */
#include "game/services/GameConfigs.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "engine/core/JsonNesting.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "game/services/NetServe.h"
#include "game/services/Platform.h"

using engine::Log;
using nlohmann::json;

namespace {

// A missing key or a wrong type leaves `into` untouched, which is how the defaults of
// ChannelConfig survive.
template <class T>
void Read(const json& j, const char* key, T& into) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) into = it->get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        // Only an integer as written, and one the field holds: a larger one would wrap.
        if (it->is_number_integer()) {
            // For example, 3000000000 does not fit an int and is skipped, so the default stays.
            if (const std::optional<int> v = engine::JsonWholeNumber<int>(*it)) into = *v;
        }
    } else {
        if (it->is_string()) into = it->get<std::string>();
    }
}

ChannelConfig FromJson(const json& j) {
    ChannelConfig c;
    Read(j, "channel", c.channel);
    Read(j, "initCoin", c.initCoin);
    Read(j, "initGems", c.initGems);
    Read(j, "notify", c.notify);
    Read(j, "oppoHutui", c.oppoHutui);
    Read(j, "wxLogin", c.wxLogin);
    Read(j, "skipAd", c.skipAd);
    Read(j, "skipPlaqueAd", c.skipPlaqueAd);
    Read(j, "tool", c.tool);
    Read(j, "contact_us", c.contact_us);
    Read(j, "OpenMoreGame", c.OpenMoreGame);
    return c;
}

bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string ChannelConfig::ToJson() const {
    // ordered_json keeps the order of insertion, where plain json would sort the keys.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["channel"] = channel;
    j["initCoin"] = initCoin;
    j["initGems"] = initGems;
    j["notify"] = notify;
    j["oppoHutui"] = oppoHutui;
    j["wxLogin"] = wxLogin;
    j["skipAd"] = skipAd;
    j["skipPlaqueAd"] = skipPlaqueAd;
    j["tool"] = tool;
    j["contact_us"] = contact_us;
    j["OpenMoreGame"] = OpenMoreGame;
    return j.dump();
}

GameConfigs GameConfigs::Parse(const std::string& text) {
    GameConfigs out;
    // Nesting is checked on the raw text before parsing. Text that fails gets the same discarded
    // value as a syntax error, since the false argument makes parse return that instead of
    // throwing.
    const json j = engine::JsonNestingWithin(text) ? json::parse(text, nullptr, false)
                                                   : json(json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("gameconfig is not a JSON object; using no channel entries");
        return out;
    }
    auto it = j.find("configs");
    if (it == j.end() || !it->is_array()) return out;
    for (const json& entry : *it) {
        if (entry.is_object()) out.configs.push_back(FromJson(entry));
    }
    return out;
}

ChannelConfig GameConfigs::GetConfigOfChannel() {
    if (channelCfg) return *channelCfg;
    if (!configs.empty() && dictConfigs.empty()) {
        for (const ChannelConfig& c : configs) {
            // Entries without a channel name cannot be matched and are left out. When two share a
            // name, the later one replaces the earlier.
            if (!IsBlank(c.channel)) dictConfigs[c.channel] = c;
        }
    }
    const std::string ch = Platform::GetChannel();
    auto found = dictConfigs.find(ch);
    // With entries "def" and "a", channel "b" gets "def"; without a "def" entry it gets the
    // all-defaults record.
    if (found == dictConfigs.end()) found = dictConfigs.find("def");
    channelCfg = found != dictConfigs.end() ? found->second : __defaultChannelConfig;
    Log::Info("@@@@@@@ set current config: channel " + ch + " config : " + channelCfg->ToJson());
    return *channelCfg;
}

ChannelConfig GameConfigs::channelConfig() {
    if (channelCfg) return *channelCfg;
    // The defaults are returned without filling channelCfg, so a file loaded later can still
    // decide the configuration.
    if (!NetServe::gameConfig) {
        Log::Info("@@@@@@@ set def config: " + __defaultChannelConfig.ToJson());
        return __defaultChannelConfig;
    }
    return NetServe::gameConfig->GetConfigOfChannel();
}
