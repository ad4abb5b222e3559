#include "sdk/LocalSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "engine/core/JsonNesting.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Vibration.h"

namespace Nuvo {

using engine::Log;
namespace fs = std::filesystem;

// A plain vibration's length where the device vibrates (the page's browser).
constexpr int kShortVibrationMs = 200;

namespace {

std::string AssetsRoot(const std::string& given) {
    return given.empty() ? engine::AssetsDirectory() : given;
}

// A packaged file is named by a plain relative path that stays inside its folder.
bool IsPackagedName(const std::string& name) {
    if (name.empty()) return false;
    const fs::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// A number the setting's integer type cannot hold exactly (a fraction, or too large).
struct BadNumber : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
void Read(const nlohmann::json& j, const char* key, T& into) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // Converting such a number to the integer would be undefined, so it is refused.
        if (it->is_number()) {
            const std::optional<T> v = engine::JsonWholeNumber<T>(*it);
            if (!v) throw BadNumber(std::string("\"") + key + "\" is not a whole number in range");
            into = *v;
            return;
        }
    }
    into = it->get<T>();
}

void ReadTexts(const nlohmann::json& j, const char* key, std::map<std::string, std::string>& into) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return;
    for (const auto& [k, v] : it->items())
        into[k] = v.is_string() ? v.get<std::string>() : v.dump();
}

void ReadAds(const nlohmann::json& j, LocalSdk::AdSettings& into) {
    auto it = j.find("ads");
    if (it == j.end() || it->is_null()) return;
    Read(*it, "notReady", into.notReady);
    Read(*it, "failing", into.failing);
    Read(*it, "interstitials", into.interstitials);
    // Read wide: a float cannot hold every number a file can give.
    double seconds = into.videoSeconds;
    Read(*it, "videoSeconds", seconds);
    into.videoSeconds = seconds >= 0.0 ? static_cast<float>(std::min(seconds, 3600.0)) : 0.0f;
}

}  // namespace

LocalSdk::LocalSdk(Options options) : options_(std::move(options)) {
    options_.assetsDir = AssetsRoot(options_.assetsDir);
    LoadSettings(options_.configFile.empty() ? options_.assetsDir + "/sdk/local_sdk.json"
                                             : options_.configFile);
    if (options_.showAds) testAds_ = std::make_unique<TestAds>(settings_.ads.videoSeconds);
}

std::optional<LocalSdk::Settings> LocalSdk::ParseSettings(const std::string& text,
                                                          std::string& error) {
    if (!engine::JsonNestingWithin(text)) {
        error = "nested deeper than " + std::to_string(engine::kMaxJsonNesting) + " levels";
        return std::nullopt;
    }
    Settings settings;
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) {
            error = "not a JSON object";
            return std::nullopt;
        }
        Read(j, "channel", settings.channel);
        Read(j, "netState", settings.netState);
        ReadTexts(j, "switches", settings.switches);
        ReadTexts(j, "config", settings.configValues);
        Read(j, "privacyUrl", settings.privacyUrl);
        Read(j, "agreementUrl", settings.agreementUrl);
        Read(j, "moreGamesUrl", settings.moreGamesUrl);
        Read(j, "moreGameButton", settings.moreGameButton);
        Read(j, "packageName", settings.packageName);
        Read(j, "appName", settings.appName);
        ReadAds(j, settings.ads);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    } catch (const BadNumber& e) {
        error = e.what();
        return std::nullopt;
    }
    return settings;
}

void LocalSdk::LoadSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Info("LocalSdk: no configuration at " + path + ", using defaults");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto settings = ParseSettings(text.str(), error)) {
        settings_ = std::move(*settings);
    } else {
        settings_ = Settings{};
        Log::Error("LocalSdk: cannot read " + path + " (" + error + "), using defaults");
    }
}

std::string LocalSdk::analyticsPath() const {
    return options_.saveDir.empty() ? std::string() : options_.saveDir + "/analytics.jsonl";
}

std::string LocalSdk::EventLine(const std::string& id, const std::string* label,
                                const EventMap* map) {
    // Written by hand so that the map keeps its order.
    auto quote = [](const std::string& s) { return nlohmann::json(s).dump(); };
    std::string line = "{\"event\":" + quote(id);
    if (label) line += ",\"label\":" + quote(*label);
    if (map) {
        line += ",\"map\":{";
        bool first = true;
        for (const auto& [k, v] : map->items()) {
            if (!first) line += ",";
            first = false;
            line += quote(k) + ":" + quote(v);
        }
        line += "}";
    }
    return line + "}";
}

void LocalSdk::Record(const std::string& line) {
    eventLines_.push_back(line);
    const std::string path = analyticsPath();
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(options_.saveDir, ec);
    // Read access only to see how the file ends.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("LocalSdk: cannot append to " + path + ": " + std::strerror(errno));
        return;
    }
    // One write per line, so that a line is never split between two writes; a line left
    // unfinished by a crash is closed first, so that it spoils only itself.
    std::string text;
    struct stat st {};
    char last = '\n';
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        text = "\n";
    text += line;
    text += '\n';
    const ssize_t n = ::write(fd, text.data(), text.size());
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (n != static_cast<ssize_t>(text.size()) || !closed) {
        const std::string why = n < 0 ? std::strerror(writeErrno)
                                : n != static_cast<ssize_t>(text.size())
                                    ? "only part of the line was written"
                                    : std::strerror(errno);
        Log::Error("LocalSdk: cannot append to " + path + ": " + why);
    }
}

TestAdView::Kind LocalSdk::AdKindOf(const std::string& name) const {
    if (name == kBanner) return TestAdView::Kind::Banner;
    if (settings_.ads.interstitials.count(name)) return TestAdView::Kind::Interstitial;
    return TestAdView::Kind::Video;
}

void LocalSdk::OpenAd(const std::string& name, AdCallback callback) {
    if (name != kBanner && !IsAdReady(name)) {
        Log::Info("LocalSdk: ad " + name + " not ready");
        if (callback) callback(ADResult::NotReady, ADParam{name});
        return;
    }
    if (settings_.ads.failing.count(name)) {
        Log::Info("LocalSdk: ad " + name + " failed");
        if (callback) callback(ADResult::Failed, ADParam{name});
        return;
    }
    Log::Info("LocalSdk: ad " + name + " shown");
    // Without a world to draw in, a test ad answers as a headless run does.
    if (testAds_ && testAds_->Open(name, AdKindOf(name), callback)) return;
    if (callback) callback(ADResult::Success, ADParam{name});
}

bool LocalSdk::IsAdReady(const std::string& name) {
    if (settings_.ads.notReady.count(name)) return false;
    // A full-screen ad that is up cannot be shown again until it is closed.
    const TestAdView* up = testAds_ ? testAds_->Find(name) : nullptr;
    return !(up && up->fullScreen());
}

bool LocalSdk::IsAdBeOpenInLevel(const std::string&, int) {
    return true;
}

void LocalSdk::CloseAd(const std::string& name) {
    Log::Info("LocalSdk: ad " + name + " closed");
    if (testAds_) testAds_->Close(name);
}

void LocalSdk::OpenYsAd(const std::string& name, int width, int height, int x, int y,
                        int referenceWidth, int referenceHeight) {
    if (settings_.ads.notReady.count(name) || settings_.ads.failing.count(name)) {
        Log::Info("LocalSdk: native ad " + name + " not shown");
        return;
    }
    std::ostringstream s;
    s << "LocalSdk: native ad " << name << " at " << x << "," << y << " size " << width << "x"
      << height << " of " << referenceWidth << "x" << referenceHeight;
    Log::Info(s.str());
    if (!TestAds::NativeRect(width, height, x, y, referenceWidth, referenceHeight, 1, 1)) {
        Log::Error("LocalSdk: native ad " + name + " has no place on the screen");
        return;
    }
    if (testAds_) testAds_->OpenNative(name, width, height, x, y, referenceWidth, referenceHeight);
}

void LocalSdk::TJCustomEvent(const std::string& id) {
    sent_.push_back({engine::Time::frameCount, id, std::nullopt, std::nullopt});
    Record(EventLine(id, nullptr, nullptr));
}
void LocalSdk::TJCustomEvent(const std::string& id, const std::string& label) {
    sent_.push_back({engine::Time::frameCount, id, label, std::nullopt});
    Record(EventLine(id, &label, nullptr));
}
void LocalSdk::TJCustomEvent(const std::string& id, const EventMap& map) {
    sent_.push_back({engine::Time::frameCount, id, std::nullopt, map});
    Record(EventLine(id, nullptr, &map));
}

std::string LocalSdk::getAssetsFileData(const std::string& fileName) {
    if (!IsPackagedName(fileName)) return "";
    std::ifstream in(options_.assetsDir + "/" + fileName, std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LocalSdk::GetCustomSwitch(const std::string& key) {
    auto it = settings_.switches.find(key);
    return it == settings_.switches.end() ? std::string() : it->second;
}

std::string LocalSdk::GetConfigValue(const std::string& key) {
    auto it = settings_.configValues.find(key);
    return it == settings_.configValues.end() ? std::string() : it->second;
}

void LocalSdk::SetOnNewConfigFetched(std::function<void(bool)> callback) {
    configFetched_ = std::move(callback);
}

void LocalSdk::InitGameConfig(int) {
    // The local configuration is always at hand: the fetch succeeds at once, and the
    // callback is used up.
    if (auto callback = std::exchange(configFetched_, nullptr)) callback(true);
}

void LocalSdk::ShowToast(const std::string& text) {
    Log::Info("Toast: " + text);
}

bool LocalSdk::ShockPhone() {
    Log::Info("LocalSdk: vibrate");
    engine::Vibrate(kShortVibrationMs);
    return true;
}

void LocalSdk::ShockPhoneTime(long long milliseconds) {
    Log::Info("LocalSdk: vibrate " + std::to_string(milliseconds) + " ms");
    if (milliseconds > 0) engine::Vibrate(static_cast<int>(std::min(milliseconds, 10000LL)));
}

void LocalSdk::ApplicationExit() {
    Log::Info("LocalSdk: application exit");
    if (options_.onExit) options_.onExit();
}

bool LocalSdk::IsWebAddress(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme) return false;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    return true;
}

void LocalSdk::OpenPage(const std::string& what, const std::string& url) {
    if (url.empty()) {
        Log::Info("LocalSdk: no address set for the " + what);
        return;
    }
    if (!IsWebAddress(url)) {
        Log::Error("LocalSdk: refused to open a page that is not a web address");
        return;
    }
    Log::Info("LocalSdk: open " + what + " " + url);
    if (!options_.openPages) return;
    if (!engine::OpenInBrowser(url, options_.pageOpener))
        Log::Error("LocalSdk: cannot start " + options_.pageOpener);
}

void LocalSdk::OpenPrivacyPolicy() {
    OpenPage("privacy policy", settings_.privacyUrl);
}
void LocalSdk::OpenUserAgreementByWeb() {
    OpenPage("user agreement", settings_.agreementUrl);
}
void LocalSdk::OpenUrl(const std::string& url) {
    OpenPage("page", url);
}
void LocalSdk::OpenExitGame() {
    Log::Info("LocalSdk: exit dialog");
}
void LocalSdk::OpenMoreGame() {
    OpenPage("more games page", settings_.moreGamesUrl);
}
void LocalSdk::ShowYXDebugDialog() {
    Log::Info("LocalSdk: debug dialog");
}

}  // namespace Nuvo
