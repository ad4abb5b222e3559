// The publisher SDK as the game sees it: ads by placement, analytics events, network
// state, channel and identifiers, packaged publisher files, remote switches, toasts,
// vibration, app exit, legal and more-games pages, the exit and debug dialogs.
//
// One implementation is current at a time (Sdk::Get()); the app installs LocalSdk, tests
// a RecordingSdk. All calls and callbacks happen on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nuvo {

enum class ADResult { NotReady = -1, Success = 0, Failed = 1 };

// Extra data delivered with an ad result; the game ignores it.
struct ADParam {
    std::string placement;
};

using AdCallback = std::function<void(ADResult, const ADParam&)>;

// Event key/value pairs in insertion order; setting an existing key replaces its value.
class EventMap {
public:
    EventMap() = default;
    EventMap(std::initializer_list<std::pair<std::string, std::string>> items) {
        for (const auto& [k, v] : items)
            Set(k, v);
    }
    void Set(const std::string& key, const std::string& value) {
        for (auto& [k, v] : items_) {
            if (k == key) {
                v = value;
                return;
            }
        }
        items_.emplace_back(key, value);
    }
    const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }
    std::vector<std::pair<std::string, std::string>>& items() { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    bool operator==(const EventMap& o) const { return items_ == o.items_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

class Sdk {
public:
    virtual ~Sdk() = default;

    // The current implementation; a LocalSdk is made on first use if none was installed.
    static Sdk& Get();
    // Installs `sdk` as current (nullptr: back to a fresh LocalSdk on next Get()).
    static void Set(std::unique_ptr<Sdk> sdk);

    // Ads. OpenAd of a placement that is not ready (and not "banner") calls back NotReady
    // at once and opens nothing; otherwise the ad opens and calls back once.
    virtual void OpenAd(const std::string& name, AdCallback callback = {}) = 0;
    virtual bool IsAdReady(const std::string& name) = 0;
    virtual bool IsAdBeOpenInLevel(const std::string& name, int level) = 0;
    virtual void CloseAd(const std::string& name) = 0;
    // A native ad over a canvas rectangle (origin top left) of a reference canvas size,
    // scaled by the screen size over the reference size and truncated to pixels.
    virtual void OpenYsAd(const std::string& name, int width, int height, int x, int y,
                          int referenceWidth, int referenceHeight) = 0;

    // Analytics: a bare event, an event with a label, or with a key/value map.
    virtual void TJCustomEvent(const std::string& id) = 0;
    virtual void TJCustomEvent(const std::string& id, const std::string& label) = 0;
    virtual void TJCustomEvent(const std::string& id, const EventMap& map) = 0;

    virtual int GetNetState() = 0;  // 0 = offline
    virtual std::string GetChannel() = 0;
    // Text of a file packaged by the publisher; "" when there is none.
    virtual std::string getAssetsFileData(const std::string& fileName) = 0;
    virtual std::string GetCustomSwitch(const std::string& key) = 0;
    virtual std::string GetConfigValue(const std::string& key) = 0;
    // Registers the one-shot callback of the next remote configuration fetch.
    virtual void SetOnNewConfigFetched(std::function<void(bool)> callback) = 0;
    virtual void InitGameConfig(int flag) = 0;

    virtual void ShowToast(const std::string& text) = 0;
    // False when the device cannot vibrate through the SDK.
    virtual bool ShockPhone() = 0;
    virtual void ShockPhoneTime(long long milliseconds) = 0;
    virtual void ApplicationExit() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenUserAgreementByWeb() = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual bool IsSupportExit() = 0;
    virtual void OpenExitGame() = 0;
    virtual bool IsMoreGameBtn() = 0;
    virtual void OpenMoreGame() = 0;
    virtual void ShowYXDebugDialog() = 0;

    virtual std::string GetPackageName() = 0;
    virtual std::string GetPrjid() = 0;
    virtual std::string GetAppid() = 0;
    virtual std::string GetAppName() = 0;
    virtual std::string GetAppkey() = 0;
    virtual std::string GetLsn() = 0;
    virtual std::string GetImei() = 0;
};

}  // namespace Nuvo
