/*
 * Gathers start-up facts about network, channel and remote switches into static fields, which hold
 * defaults until an answer arrives. IsHaveNet is the entry: it reads the packaged XML and, with a
 * network, starts two retrying routines, the JSON load and the channel check. The routines run on
 * GameController::Instance, so that must be set first. The JSON passes through LoadStreamingAsset,
 * LoadWebText and LoadWebTextCo to OnGameConfigText, so gameConfig may still be unset when
 * IsHaveNet returns and readers must test it.
 */
#include "game/services/NetServe.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Assets.h"
#include "game/services/GameController.h"
#include "game/services/Platform.h"
#include "game/util/FDebug.h"
#include "sdk/Sdk.h"

using engine::Log;
using FDebug::debug;

namespace {

constexpr float kDefaultInterval = 40.0f;
constexpr float kMinInterval = 20.0f;
constexpr float kRetrySeconds = 3.0f;
constexpr int kVideoIconReadings = 5;  // failed readings after the first one
constexpr int kIntervalAttempts = 6;   // the sixth run of the routine gives up

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A decimal number, with blanks around it allowed; nothing for any other text.
std::optional<float> ParseNumber(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    // The standard from_chars format takes no leading plus sign, so it is skipped here.
    if (*begin == '+') ++begin;
    float value = 0.0f;
    const auto [ptr, ec] = engine::FromChars(begin, end, value, std::chars_format::fixed);
    // The whole text must be used up: "40s" stops at the s and is refused, as is "4e1", because
    // the fixed format has no exponent. The last test drops "inf" and "nan", which from_chars can
    // read as numbers.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string NumberText(float value) {
    char buf[32];
    const auto [ptr, ec] = engine::ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// Applies the lower limit to a fetched interval: 5 becomes 20, while 40 stays.
void RaiseInterval() {
    if (NetServe::showAdPlaqueInterval_Time < kMinInterval)
        NetServe::showAdPlaqueInterval_Time = kMinInterval;
}

// Without a controller the routine is dropped and never begins.
void StartOnController(engine::Routine routine) {
    if (GameController* gc = GameController::Instance) gc->StartCoroutine(std::move(routine));
}

}  // namespace

// Resets the counters as well, without which the routines would carry on from the attempts already
// used. streamingAssetsPath is left as set, and routines already running are not stopped.
void NetServe::ResetState() {
    isHaveNet = true;
    isVideoIconShow = true;
    GetVideoIconShowTimes = 0;
    showAdPlaqueInterval_Time = kDefaultInterval;
    showAdPlaqueInterval_Time_Times = 0;
    isGetInfo = false;
    isOppoChanel = false;
    gameConfig.reset();
    ChildrenUrl.clear();
    GameConfigs::ResetChoice();
}

void NetServe::IsHaveNet() {
    // Read before the network test, because the file is packaged and its address is wanted offline
    // too.
    ChildrenUrl = getConfigPlumoXmlByKey("ChildrenUrl");
    if (Nuvo::Sdk::Get().GetNetState() == 0) {
        debug::LogError("GetNetState:没有网络");
        // Offline, nothing below runs: gameConfig is not loaded and the switches keep the values
        // they had.
        isHaveNet = false;
        return;
    }
    isHaveNet = true;
    StartOnController(IsVideoIconShow());
    StartOnController(GetAdPlaqueInterval_Time());
    LoadGameConfigs();
    ChanelSetting();
}

std::string NetServe::getConfigPlumoXmlByKey(const std::string& key) {
    return ConfigPlumoValue(Nuvo::Sdk::Get().getAssetsFileData(configPlumoFile), key);
}

std::string NetServe::ConfigPlumoValue(const std::string& text, const std::string& key) {
    // No text gives "" without an error line; only text that fails to parse is logged.
    if (text.empty()) return "";
    pugi::xml_document doc;
    // A malformed file gives no values.
    if (!doc.load_buffer(text.data(), text.size())) {
        Log::Error("ConfigPlumo.xml cannot be read");
        return "";
    }
    const pugi::xml_node root = doc.child("ConfigPlumo");
    if (!root || key.empty()) return "";
    // Looks only at direct children of the root and takes the first one with this name.
    const pugi::xml_node node = root.child(key.c_str());
    return node ? std::string(node.text().get()) : std::string();
}

engine::Routine NetServe::IsVideoIconShow() {
    for (;;) {
        const std::string s = Nuvo::Sdk::Get().GetCustomSwitch("vlogo");
        if (s == "0" || s == "1") {
            isVideoIconShow = s == "1";
            debug::LogError(std::string("IsVideoIconShow:") + TrueFalse(isVideoIconShow));
            co_return;
        }
        debug::LogError("IsVideoIconShow:获取失败，重新获取");
        // The counter is compared after it is raised: failures 1 to 5 each wait 3 s, the sixth
        // makes it 6 > 5 and ends the routine. That is 15 s of waiting in all, and isVideoIconShow
        // keeps its earlier value.
        if (++GetVideoIconShowTimes > kVideoIconReadings) co_return;
        co_await engine::WaitForSeconds(kRetrySeconds);
    }
}

engine::Routine NetServe::GetAdPlaqueInterval_Time() {
    // The static counter is all that tells one run from the next. Run 1 waits a frame, runs 2 to 5
    // wait 3 s each, and run 6 ends here, so a fetch is requested five times at most.
    if (++showAdPlaqueInterval_Time_Times >= kIntervalAttempts) {
        showAdPlaqueInterval_Time = kDefaultInterval;
        debug::LogError("GetAdPlaqueInterval_Time：超出次数限制");
        co_return;
    }
    if (showAdPlaqueInterval_Time_Times == 1) {
        co_await engine::NextFrame();
    } else {
        co_await engine::WaitForSeconds(kRetrySeconds);
    }
    debug::LogError("SetOnNewConfigFectched");
    // An answer may have come in during the wait; then the chain of runs ends here.
    if (isGetInfo) {
        RaiseInterval();
        debug::LogError("已经获取到，不在获取");
        co_return;
    }
    Nuvo::Sdk::Get().SetOnNewConfigFetched(&NetServe::OnConfigFetched);
    // Looks again in case the callback was called during its registration, which would make a
    // fetch needless.
    if (isGetInfo) co_return;
    debug::LogError("GetAdPlaqueInterval_Time: 失败开始获取 ");
    Nuvo::Sdk::Get().InitGameConfig(1);
    // Starts the next run as a routine of its own; its wait gives the fetch just requested time to
    // answer.
    StartOnController(GetAdPlaqueInterval_Time());
}

void NetServe::OnConfigFetched(bool result) {
    debug::LogError(std::string("GetAdPlaqueInterval_Time：result：") + TrueFalse(result));
    // A failed fetch or an unreadable number leaves isGetInfo false, so the next run of the
    // routine asks again.
    if (!result) {
        debug::LogError(
            std::string("GetAdPlaqueInterval_Time: 失败， SetOnNewConfigFectched 冲洗获取 ") +
            TrueFalse(result));
        return;
    }
    const std::string s = Nuvo::Sdk::Get().GetConfigValue("zdcp");
    debug::LogError("GetAdPlaqueInterval_Time: result_Time" + s);
    const std::optional<float> value = ParseNumber(s);
    if (!value) {
        debug::LogError("GetAdPlaqueInterval_Time: 失败，冲洗获取 " + s);
        return;
    }
    // isGetInfo is set only once a number has been read, as it stops further attempts. The log
    // line shows the number as received, before the limit is applied: "15" is logged as 15 and
    // then becomes 20.
    showAdPlaqueInterval_Time = *value;
    isGetInfo = true;
    debug::LogError("GetAdPlaqueInterval_Time:成功" + NumberText(*value));
    RaiseInterval();
}

bool NetServe::IsOppoChannelName(const std::string& channel) {
    // The whole name must match, in lower case: "oppo3" or "OPPO" is not taken.
    return channel == "oppo" || channel == "oppo2" || channel == "oppoml" || channel == "oppomj";
}

void NetServe::ChanelSetting() {
    const std::string channel = Platform::GetChannel();
    debug::LogError("=Platform.GetChannel()" + channel);
    isOppoChanel = IsOppoChannelName(channel);
}

void NetServe::LoadGameConfigs() {
    LoadStreamingAsset(gameConfigPath, &NetServe::OnGameConfigText);
}

void NetServe::OnGameConfigText(const std::string& text) {
    // A failed request arrives here as "" as well. Storing a default GameConfigs still marks the
    // configuration as loaded, so LXFS goes on to ask for the channel's entry instead of stopping
    // at its first check.
    if (IsBlank(text)) {
        Log::Info("get gameconfig fail");
        gameConfig = GameConfigs{};
        return;
    }
    Log::Info("get gameconfig text: " + text);
    gameConfig = GameConfigs::Parse(text);
}

std::string NetServe::StreamingAssetUrl(const std::string& assetPath) {
    const std::string& root =
        streamingAssetsPath.empty() ? engine::AssetsDirectory() : streamingAssetsPath;
    // Adds a slash only when the asset path lacks one: "/data/app" and "gameconfig.json" give
    // "/data/app/gameconfig.json".
    const std::string address = root + (assetPath.rfind('/', 0) == 0 ? "" : "/") + assetPath;
    // Desktop builds read the packaged files as local files; the path goes into the address
    // percent-encoded, so that no character of it is read as part of the address syntax.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    if (address.rfind('/', 0) != 0) url += '/';
    // Taken as unsigned, so that bytes above 127 give valid table indexes: 0xE6 becomes "%E6" and
    // a space "%20".
    for (unsigned char c : address) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

void NetServe::LoadStreamingAsset(const std::string& assetPath, TextCallback callback) {
    // Here the callback runs before the call returns, as it does in LoadWebText without a
    // controller; otherwise it runs later, from the routine. Callers must cope with both.
    if (IsBlank(assetPath)) {
        if (callback) callback("");
        return;
    }
    const std::string url = StreamingAssetUrl(assetPath);
    Log::Info("loading streaming asset : " + url);
    LoadWebText(url, std::move(callback));
}

void NetServe::LoadWebText(const std::string& url, TextCallback onLoaded) {
    GameController* gc = GameController::Instance;
    if (!gc) {
        Log::Error("request failed from url : " + url);
        Log::Error("no start-up component to run the request");
        if (onLoaded) onLoaded("");
        return;
    }
    gc->StartCoroutine(LoadWebTextCo(url, std::move(onLoaded)));
}

// Both parameters are taken by value because the routine outlives the call that started it; a
// reference to the caller's string would dangle after the first wait.
engine::Routine NetServe::LoadWebTextCo(std::string url, TextCallback onLoaded) {
    struct Result {
        bool done = false;
        engine::WebResponse response;
    };
    // Shared with the request's callback, so the answer still has a place to go if the routine is
    // ended before it arrives.
    auto result = std::make_shared<Result>();
    engine::World* world = engine::World::current();
    if (!world) co_return;
    world->Get<engine::WebRequests>().Get(url, 0, [result](const engine::WebResponse& r) {
        result->response = r;
        result->done = true;
    });
    auto finished = engine::WaitUntil([result] { return result->done; });
    co_await finished;
    const engine::WebResponse& r = result->response;
    // A completed request can still carry an error status: a 404 page is treated as a failure and
    // its body is not passed on.
    const bool httpError = r.status >= 400;
    if (!r.ok() || httpError) {
        Log::Error("request failed from url : " + url);
        Log::Error(r.ok() ? "HTTP status " + std::to_string(r.status) : r.errorText);
        if (onLoaded) onLoaded("");
        co_return;
    }
    if (onLoaded) onLoaded(r.body);
}
