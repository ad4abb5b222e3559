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
#include <vector>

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
    const std::vector<SentEvent>& sentEvents() const { return sent_; }
    // The test ads of a run with `showAds`, else null.
    TestAds* testAds() const { return testAds_.get(); }
    TestAdView::Kind AdKindOf(const std::string& name) const;
    // Every analytics line written in this run, oldest first.
    const std::vector<std::string>& eventLines() const { return eventLines_; }
    std::string analyticsPath() const;

    // Builds one analytics line: {"event":…, "label":… | "map":{…}} (keys in the map's
    // order). Exposed for tests of the file format.
    static std::string EventLine(const std::string& id, const std::string* label,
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
    void Record(const std::string& line);
    void OpenPage(const std::string& what, const std::string& url);

    Options options_;
    Settings settings_;
    std::vector<std::string> eventLines_;
    std::vector<SentEvent> sent_;
    std::function<void(bool)> configFetched_;
    std::unique_ptr<TestAds> testAds_;
};

}  // namespace Nuvo
