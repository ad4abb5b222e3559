// The SDK of desktop and headless runs. Ads are ready and succeed unless the local
// configuration makes a placement not ready or failing; windowed runs draw them as test ads
// a player sees and answers (TestAds), headless runs answer at once. The network is up, the
// channel and the remote switches come from a local JSON file (with defaults when it is
// missing), publisher files are read from the assets folder, toasts and vibration are
// logged, pages open in the desktop's browser, and each analytics event is appended as one
// JSON line to a file in the save directory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/RecordList.h"
#include "sdk/Sdk.h"
#include "sdk/TestAds.h"

namespace Nuvo {

class LocalSdk : public Sdk {
public:
    struct Options {
        // Folder of the publisher's packaged files; "" = the game's assets folder.
        std::string assetsDir;
        // The local configuration; "" = "<assets>/sdk/local_sdk.json".
        std::string configFile;
        // Where "analytics.jsonl" goes; "" keeps events in memory only.
        std::string saveDir;
        // Starts the desktop's URL opener for pages; off in headless runs.
        bool openPages = false;
        // Called by ApplicationExit(); the app ends its frame loop there.
        std::function<void()> onExit;
        // Draws ads as test ads over the game in the current world (windowed runs); off,
        // every ad answers at once and nothing is drawn.
        bool showAds = false;
        // The program that opens a page, given the address as its one argument; it runs on
        // its own and the game never waits for it.
        std::string pageOpener = "xdg-open";
    };

    // The "ads" object of the configuration, for play-testing.
    struct AdSettings {
        // Placements whose IsAdReady is false; OpenAd answers NotReady at once (the banner
        // still opens).
        std::set<std::string> notReady;
        // Placements that answer Failed at once and show nothing.
        std::set<std::string> failing;
        // Placements shown as interstitials; "banner" is the banner, native ads come through
        // OpenYsAd, and every other placement is a rewarded video.
        std::set<std::string> interstitials{"level_win", "level_fail", "exit_game", "game_win",
                                            "active_plaqueA"};
        // Real seconds a test video plays before it counts as watched.
        float videoSeconds = 5.0f;
    };

    struct Settings {
        std::string channel = "local";
        int netState = 1;
        std::map<std::string, std::string> switches{{"vlogo", "1"}};
        std::map<std::string, std::string> configValues{{"zdcp", "40"}};
        std::string privacyUrl;
        std::string agreementUrl;
        std::string moreGamesUrl;
        bool moreGameButton = false;
        std::string packageName = "local.mine";
        std::string appName = "mine";
        AdSettings ads;
    };

    explicit LocalSdk(Options options);
    ~LocalSdk() override;
    LocalSdk(const LocalSdk&) = delete;
    LocalSdk& operator=(const LocalSdk&) = delete;

    // The events and lines are kept in records made up front for a long run, with room for
    // their texts, so that sending an event allocates nothing until the records run out.
    static constexpr std::size_t kReservedEvents = 1024;
    static constexpr std::size_t kReservedText = 48;   // an event's name, label, key or value
    static constexpr std::size_t kReservedPairs = 4;   // pairs of an event's map
    static constexpr std::size_t kReservedLine = 256;  // an analytics or log line

    // The settings of a configuration text over the defaults; nullopt, with the reason in
    // `error`, when the text is not a readable configuration.
    static std::optional<Settings> ParseSettings(const std::string& text, std::string& error);

    static constexpr const char* kBanner = "banner";

    // One analytics event as it was sent, with the world frame it was sent on.
    struct SentEvent {
        long long frame = 0;
        std::string id;
        std::optional<std::string> label;
        std::optional<EventMap> map;
    };

    const Settings& settings() const { return settings_; }
    const RecordList<SentEvent>& sentEvents() const { return sent_; }
    // The test ads of a run with `showAds`, else null.
    TestAds* testAds() const { return testAds_.get(); }
    TestAdView::Kind AdKindOf(const std::string& name) const;
    // Every analytics line written in this run, oldest first.
    const RecordList<std::string>& eventLines() const { return eventLines_; }
    std::string analyticsPath() const;

    // Builds one analytics line: {"event":…, "label":… | "map":{…}} (keys in the map's
    // order). Exposed for tests of the file format.
    static std::string EventLine(const std::string& id, const std::string* label,
                                 const EventMap* map);
    // The same line appended to `into`, in the room it has.
    static void AppendEventLine(std::string& into, const std::string& id, const std::string* label,
                                const EventMap* map);
    // True for http:// and https:// addresses without control characters.
    static bool IsWebAddress(const std::string& url);

    void OpenAd(const std::string& name, AdCallback callback) override;
    bool IsAdReady(const std::string& name) override;
    bool IsAdBeOpenInLevel(const std::string& name, int level) override;
    void CloseAd(const std::string& name) override;
    void OpenYsAd(const std::string& name, int width, int height, int x, int y, int referenceWidth,
                  int referenceHeight) override;
    void TJCustomEvent(const std::string& id) override;
    void TJCustomEvent(const std::string& id, const std::string& label) override;
    void TJCustomEvent(const std::string& id, const EventMap& map) override;
    int GetNetState() override { return settings_.netState; }
    std::string GetChannel() override { return settings_.channel; }
    std::string getAssetsFileData(const std::string& fileName) override;
    std::string GetCustomSwitch(const std::string& key) override;
    std::string GetConfigValue(const std::string& key) override;
    void SetOnNewConfigFetched(std::function<void(bool)> callback) override;
    void InitGameConfig(int flag) override;
    void ShowToast(const std::string& text) override;
    bool ShockPhone() override;
    void ShockPhoneTime(long long milliseconds) override;
    void ApplicationExit() override;
    void OpenPrivacyPolicy() override;
    void OpenUserAgreementByWeb() override;
    void OpenUrl(const std::string& url) override;
    bool IsSupportExit() override { return false; }
    void OpenExitGame() override;
    bool IsMoreGameBtn() override { return settings_.moreGameButton; }
    void OpenMoreGame() override;
    void ShowYXDebugDialog() override;
    std::string GetPackageName() override { return settings_.packageName; }
    std::string GetPrjid() override { return "local"; }
    std::string GetAppid() override { return "local"; }
    std::string GetAppName() override { return settings_.appName; }
    std::string GetAppkey() override { return "local"; }
    std::string GetLsn() override { return "local"; }
    std::string GetImei() override { return ""; }

private:
    void LoadSettings(const std::string& path);
    void Send(const std::string& id, const std::string* label, const EventMap* map);
    // Appends the newest event line to the analytics file.
    void Append(const std::string& line);
    // The analytics file open for appending, opened again when it was moved or removed;
    // false, with the error logged, when it cannot be.
    bool OpenAnalytics();
    void CloseAnalytics();
    void OpenPage(const std::string& what, const std::string& url);
    // Calls back an ad's result with its placement, in a kept parameter.
    void Answer(const AdCallback& callback, ADResult result, const std::string& name);
    // A log line made of `parts` (texts and numbers), in the kept line.
    template <class... Parts>
    const std::string& Line(const Parts&... parts);

    Options options_;
    Settings settings_;
    RecordList<std::string> eventLines_;
    RecordList<SentEvent> sent_;
    std::string analyticsPath_;
    int analyticsFd_ = -1;
    std::string line_;        // the log line being made
    std::string writing_;     // the text of one write to the analytics file
    ADParam param_;           // the parameter of the ad result being called back
    bool answering_ = false;  // an ad result is being called back with param_
    std::function<void(bool)> configFetched_;
    std::unique_ptr<TestAds> testAds_;
};

}  // namespace Nuvo
