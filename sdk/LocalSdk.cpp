/*
 * Serves the publisher SDK's calls locally: settings come from a JSON file, ads are answered by
 * rule or by test views, and events are kept in memory and appended to a file. The constructor
 * resolves the paths, loads the settings and then creates the test ads from them. An event passes
 * through Send, which records it, formats it as one JSON line and gives that to Append. Buffers
 * are reused from call to call, so a text returned by Line must be used before Line is called
 * again.
 */
#include "sdk/LocalSdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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
#include "engine/render/Utf8.h"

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
        // Whole path parts are compared, so "sdk/../x" is refused while "a..b.txt" is accepted.
        if (part == "..") return false;
    }
    return true;
}

// A number the setting's integer type cannot hold exactly (a fraction, or too large).
struct BadNumber : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fills `into` from the entry `key`. A missing or null entry leaves the default that is already
// there; a value that cannot be converted throws, and ParseSettings turns the exception into its
// error text.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& into) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // bool is an integral type in C++, so it is kept out of the number branch and read by get like
    // the other types.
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

// Values that are not strings are kept as their JSON text, so 3 becomes "3" and true becomes
// "true". If the entry itself is not an object it is passed over without an error.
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
    // Limited while still a double: -2 becomes 0 and 1e300 becomes 3600, and both then fit a
    // float.
    into.videoSeconds = seconds >= 0.0 ? static_cast<float>(std::min(seconds, 3600.0)) : 0.0f;
}

void AppendPart(std::string& into, const char* text) {
    into.append(text);
}
void AppendPart(std::string& into, const std::string& text) {
    into.append(text);
}
template <class Number, class = std::enable_if_t<std::is_integral_v<Number>>>
void AppendPart(std::string& into, Number number) {
    // A 64-bit integer takes at most 20 characters, sign included, so 24 are enough. to_chars
    // writes no terminator, which is why the end pointer is needed.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    into.append(digits, end);
}

// Appends `s` as a JSON string, written as the JSON library writes it: quotes, backslashes
// and control characters escaped, every other character as it is. A text that is not
// well-formed UTF-8 goes to the library, which refuses it as it always has.
void AppendQuoted(std::string& into, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Marks where this string begins, so that what has been written of it can be dropped if
    // malformed UTF-8 turns up further on.
    const std::size_t start = into.size();
    into.push_back('"');
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            char32_t codePoint = 0;
            const std::size_t n = engine::Utf8SequenceLength(s.substr(i), codePoint);
            if (n == 0) {
                into.resize(start);
                // By default dump throws on malformed UTF-8. The exception then passes up through
                // Send before Append is reached, so no line goes to the file.
                into += nlohmann::json(std::string(s)).dump();
                return;
            }
            // The bytes of a multi-byte character are copied together; none of them needs
            // escaping.
            into.append(s.substr(i, n));
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                into.append("\\\"");
                break;
            case '\\':
                into.append("\\\\");
                break;
            case '\b':
                into.append("\\b");
                break;
            case '\f':
                into.append("\\f");
                break;
            case '\n':
                into.append("\\n");
                break;
            case '\r':
                into.append("\\r");
                break;
            case '\t':
                into.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    // Below 0x20 two hexadecimal digits are enough after the two zeros: byte 0x1f
                    // has the high half 1 and the low half 15, which give "1f".
                    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                    into.append(escaped, sizeof escaped);
                } else {
                    into.push_back(static_cast<char>(c));
                }
        }
    }
    into.push_back('"');
}

}  // namespace

// Joins the parts into the one shared buffer and returns a reference to it. The next call
// overwrites that text, and line_ itself must not be passed as a part, since it is cleared first.
template <class... Parts>
const std::string& LocalSdk::Line(const Parts&... parts) {
    line_.clear();
    (AppendPart(line_, parts), ...);
    return line_;
}

// Gives the reused records and buffers their room at the start, so that events of ordinary size
// need little or no new memory later. The order of the steps in the body matters: the settings
// path depends on the assets directory, and the test ads depend on the settings.
LocalSdk::LocalSdk(Options options)
    : options_(std::move(options)),
      eventLines_(kReservedEvents, [](std::string& line) { line.reserve(kReservedLine); }),
      sent_(kReservedEvents, [](SentEvent& e) {
          e.id.reserve(kReservedText);
          e.label.emplace().reserve(kReservedText);
          auto& pairs = e.map.emplace().items();
          pairs.resize(kReservedPairs);
          for (auto& [key, value] : pairs) {
              key.reserve(kReservedText);
              value.reserve(kReservedText);
          }
      }) {
    line_.reserve(kReservedLine);
    // One character more than an event line's reserve, for the newline that Append adds.
    writing_.reserve(kReservedLine + 1);
    param_.placement.reserve(kReservedText);
    // Resolved before LoadSettings, because the default settings path is built from it.
    options_.assetsDir = AssetsRoot(options_.assetsDir);
    // Without a save directory the path stays empty, which Append takes to mean that there is no
    // file; events are then kept in memory only.
    analyticsPath_ =
        options_.saveDir.empty() ? std::string() : options_.saveDir + "/analytics.jsonl";
    LoadSettings(options_.configFile.empty() ? options_.assetsDir + "/sdk/local_sdk.json"
                                             : options_.configFile);
    // When ads are not shown testAds_ stays null, and OpenAd answers Success itself for an ad that
    // is neither unready nor failing.
    if (options_.showAds) testAds_ = std::make_unique<TestAds>(settings_.ads.videoSeconds);
}

// Returns complete settings, or nothing with the reason in `error`. Values are read into a local
// object, so a bad entry halfway through leaves no half-read settings behind.
std::optional<LocalSdk::Settings> LocalSdk::ParseSettings(const std::string& text,
                                                          std::string& error) {
    // Checked on the raw text, so that a document nested too deeply is refused before any of it is
    // parsed.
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

// A missing file is an ordinary case and is logged as information, while one that cannot be parsed
// is logged as an error. In both cases the defaults apply.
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

LocalSdk::~LocalSdk() {
    CloseAnalytics();
}

std::string LocalSdk::analyticsPath() const {
    return analyticsPath_;
}

// Appends one event as a JSON object without a newline. An id of start with a label of a gives
// {"event":"start","label":"a"}. A null label or map leaves its field out, while an empty map is
// still written as an empty object.
void LocalSdk::AppendEventLine(std::string& into, const std::string& id, const std::string* label,
                               const EventMap* map) {
    // Written by hand so that the map keeps its order.
    into.append("{\"event\":");
    AppendQuoted(into, id);
    if (label) {
        into.append(",\"label\":");
        AppendQuoted(into, *label);
    }
    if (map) {
        into.append(",\"map\":{");
        bool first = true;
        for (const auto& [k, v] : map->items()) {
            if (!first) into.push_back(',');
            first = false;
            AppendQuoted(into, k);
            into.push_back(':');
            AppendQuoted(into, v);
        }
        into.push_back('}');
    }
    into.push_back('}');
}

std::string LocalSdk::EventLine(const std::string& id, const std::string* label,
                                const EventMap* map) {
    std::string line;
    AppendEventLine(line, id, label, map);
    return line;
}

void LocalSdk::CloseAnalytics() {
    if (analyticsFd_ >= 0) ::close(analyticsFd_);
    // -1 stands for no open file, so a second close does nothing and OpenAnalytics opens the path
    // anew.
    analyticsFd_ = -1;
}

// Makes analyticsFd_ refer to the file that is at the path now. On false no file is open and the
// reason has been logged.
bool LocalSdk::OpenAnalytics() {
    if (analyticsFd_ >= 0) {
        // Still the file at the path: kept open. Moved or removed: the path is opened again.
        struct stat atPath {
        }, open{};
        // Device and inode together identify a file. After a rename or a replacement the old
        // descriptor still works, but the two no longer match and the path is opened again.
        if (::stat(analyticsPath_.c_str(), &atPath) == 0 && fstat(analyticsFd_, &open) == 0 &&
            atPath.st_dev == open.st_dev && atPath.st_ino == open.st_ino)
            return true;
        CloseAnalytics();
    }
    std::error_code ec;
    // The error code is not looked at here: if the directory is still missing, the open that
    // follows fails and is reported.
    fs::create_directories(options_.saveDir, ec);
    // Read access only to see how the file ends.
    const char* path = analyticsPath_.c_str();
    // O_APPEND makes each write land at the file's current end, even if another writer has added
    // to it since.
    int fd = ::open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A file that may be written but not read can still take events. The pread in Append then
    // fails, and the check for an unfinished line is passed over.
    if (fd < 0 && errno == EACCES) fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        Log::Error(Line("LocalSdk: cannot append to ", analyticsPath_, ": ", std::strerror(errno)));
        return false;
    }
    analyticsFd_ = fd;
    return true;
}

void LocalSdk::Append(const std::string& line) {
    if (analyticsPath_.empty() || !OpenAnalytics()) return;
    // One write per line, so that a line is never split between two writes, and nothing
    // waits in the game for a crash to lose; a line left unfinished (by a crash, or by
    // another writer) is closed first, so that it spoils only itself.
    writing_.clear();
    struct stat st {};
    // Starts as a newline, so that an empty file, one that is not a regular file or a failed read
    // puts nothing in front of the line.
    char last = '\n';
    if (fstat(analyticsFd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        pread(analyticsFd_, &last, 1, st.st_size - 1) == 1 && last != '\n')
        writing_.push_back('\n');
    writing_.append(line);
    writing_.push_back('\n');
    const ssize_t n = ::write(analyticsFd_, writing_.data(), writing_.size());
    // A short write counts as a failure too, since it leaves a line without its end.
    if (n == static_cast<ssize_t>(writing_.size())) return;
    const char* why = n < 0 ? std::strerror(errno) : "only part of the line was written";
    Log::Error(Line("LocalSdk: cannot append to ", analyticsPath_, ": ", why));
    // Opened again for the next line, which then closes what this one left.
    CloseAnalytics();
}

// Records the event, then formats its line and appends it to the file. Records are reused, so
// strings and pairs already there are assigned over to keep their memory, and an absent label or
// map must be reset, or the one from an earlier event would remain.
void LocalSdk::Send(const std::string& id, const std::string* label, const EventMap* map) {
    SentEvent& e = sent_.Next();
    e.frame = engine::Time::frameCount;
    e.id.assign(id);
    if (label) {
        if (!e.label) e.label.emplace();
        e.label->assign(*label);
    } else {
        e.label.reset();
    }
    if (map) {
        if (!e.map) e.map.emplace();
        auto& into = e.map->items();
        const auto& from = map->items();
        // Surplus pairs are cut before the copy. With 5 pairs in the record and 3 in the event, 2
        // are dropped; with 1 in the record, the loop overwrites that one and adds the other 2.
        if (into.size() > from.size()) into.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (i < into.size()) {
                into[i].first.assign(from[i].first);
                into[i].second.assign(from[i].second);
            } else {
                into.push_back(from[i]);
            }
        }
    } else {
        e.map.reset();
    }
    std::string& line = eventLines_.Next();
    // The string may still hold an earlier event, and AppendEventLine only adds to it.
    line.clear();
    AppendEventLine(line, id, label, map);
    Append(line);
}

// Reports an ad's result with its name. The reused param_ serves the outermost callback, so a
// callback that wants the name later must copy it.
void LocalSdk::Answer(const AdCallback& callback, ADResult result, const std::string& name) {
    if (!callback) return;
    // An answer given from inside another's callback has a parameter of its own.
    if (answering_) {
        // Writing to param_ here would change the name that the outer callback may still be
        // reading.
        callback(result, ADParam{name});
        return;
    }
    // Raises the flag as it is initialised and lowers it in the destructor, so the flag is lowered
    // even when the callback throws. If it stayed up, later answers would take the nested path.
    struct Done {
        bool& answering;
        ~Done() { answering = false; }
    } done{answering_ = true};
    param_.placement.assign(name);
    callback(result, param_);
}

// The banner name is tested first, so it stays a banner even if the interstitial list contains it;
// a name found in neither place is a video.
TestAdView::Kind LocalSdk::AdKindOf(const std::string& name) const {
    if (name == kBanner) return TestAdView::Kind::Banner;
    if (settings_.ads.interstitials.count(name)) return TestAdView::Kind::Interstitial;
    return TestAdView::Kind::Video;
}

// Decides in a fixed order: not ready, failing, shown. A banner skips the readiness test but not
// the failing list. When a test view opens, the callback goes with it and is not called here.
void LocalSdk::OpenAd(const std::string& name, AdCallback callback) {
    if (name != kBanner && !IsAdReady(name)) {
        Log::Info(Line("LocalSdk: ad ", name, " not ready"));
        Answer(callback, ADResult::NotReady, name);
        return;
    }
    if (settings_.ads.failing.count(name)) {
        Log::Info(Line("LocalSdk: ad ", name, " failed"));
        Answer(callback, ADResult::Failed, name);
        return;
    }
    Log::Info(Line("LocalSdk: ad ", name, " shown"));
    // Without a world to draw in, a test ad answers as a headless run does.
    if (testAds_ && testAds_->Open(name, AdKindOf(name), callback)) return;
    Answer(callback, ADResult::Success, name);
}

bool LocalSdk::IsAdReady(const std::string& name) {
    if (settings_.ads.notReady.count(name)) return false;
    // A full-screen ad that is up cannot be shown again until it is closed.
    const TestAdView* up = testAds_ ? testAds_->Find(name) : nullptr;
    // A banner that is up is not full screen and so does not count as busy.
    return !(up && up->fullScreen());
}

bool LocalSdk::IsAdBeOpenInLevel(const std::string&, int) {
    return true;
}

void LocalSdk::CloseAd(const std::string& name) {
    Log::Info(Line("LocalSdk: ad ", name, " closed"));
    if (testAds_) testAds_->Close(name);
}

// Takes no callback, so a native ad that is not ready, fails or has no place is only logged.
void LocalSdk::OpenYsAd(const std::string& name, int width, int height, int x, int y,
                        int referenceWidth, int referenceHeight) {
    if (settings_.ads.notReady.count(name) || settings_.ads.failing.count(name)) {
        Log::Info(Line("LocalSdk: native ad ", name, " not shown"));
        return;
    }
    Log::Info(Line("LocalSdk: native ad ", name, " at ", x, ",", y, " size ", width, "x", height,
                   " of ", referenceWidth, "x", referenceHeight));
    // Tested before testAds_ is looked at, so a run without drawn ads also reports a rectangle
    // that cannot be placed.
    if (!TestAds::NativeRect(width, height, x, y, referenceWidth, referenceHeight, 1, 1)) {
        Log::Error(Line("LocalSdk: native ad ", name, " has no place on the screen"));
        return;
    }
    if (testAds_) testAds_->OpenNative(name, width, height, x, y, referenceWidth, referenceHeight);
}

// The three overloads lead to the same Send and differ only in which optional part is a null
// pointer.
void LocalSdk::TJCustomEvent(const std::string& id) {
    Send(id, nullptr, nullptr);
}
void LocalSdk::TJCustomEvent(const std::string& id, const std::string& label) {
    Send(id, &label, nullptr);
}
void LocalSdk::TJCustomEvent(const std::string& id, const EventMap& map) {
    Send(id, nullptr, &map);
}

// A refused name, a file that cannot be opened and an empty file all give an empty text, so a
// caller cannot tell them apart.
std::string LocalSdk::getAssetsFileData(const std::string& fileName) {
    if (!IsPackagedName(fileName)) return "";
    std::ifstream in(options_.assetsDir + "/" + fileName, std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An unknown key gives an empty text, the same as a switch that is set to one; the lookup adds no
// entry.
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

// The stored callback is taken out before it is called, so one that registers another callback
// while running leaves that one in place for the next call. With none registered nothing happens.
void LocalSdk::InitGameConfig(int) {
    // The local configuration is always at hand: the fetch succeeds at once, and the
    // callback is used up.
    if (auto callback = std::exchange(configFetched_, nullptr)) callback(true);
}

void LocalSdk::ShowToast(const std::string& text) {
    Log::Info(Line("Toast: ", text));
}

bool LocalSdk::ShockPhone() {
    Log::Info("LocalSdk: vibrate");
    engine::Vibrate(kShortVibrationMs);
    return true;
}

void LocalSdk::ShockPhoneTime(long long milliseconds) {
    Log::Info(Line("LocalSdk: vibrate ", milliseconds, " ms"));
    // Zero and negative lengths are only logged. Longer ones are cut to 10000 before the
    // conversion, so 60000 vibrates for 10000 ms and the value always fits an int.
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
        // Refused wherever they stand in the address. The bytes are read as unsigned, so those
        // from 0x80 up are not taken for negative values below 0x20 and pass.
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    return true;
}

// The common path of the calls that open a page. An empty address is a normal setting and is
// logged as information; one that fails IsWebAddress is an error, and its text is left out of the
// log.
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
    // With openPages off, the log line before this is the whole effect.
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
