// An SDK for tests: records every call and answers what the test set.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "sdk/RecordList.h"
#include "sdk/Sdk.h"

namespace Nuvo {

class RecordingSdk : public Sdk {
public:
    // The records are made up front for a long run, with room for their texts, so that
    // recording a call or an event allocates nothing.
    static constexpr std::size_t kReservedCalls = 4096;
    static constexpr std::size_t kReservedEvents = 1024;
    static constexpr std::size_t kReservedText = 64;  // a call with its arguments
    static constexpr std::size_t kReservedPairs = 4;  // pairs of an event's map

    struct Event {
        std::string id;
        bool hasLabel = false;
        std::string label;
        bool hasMap = false;
        EventMap map;
    };

    // Answers.
    bool adReady = true;
    ADResult adResult = ADResult::Success;
    bool deliverAdAtOnce = true;  // else pendingAds keeps callbacks until Deliver()
    int netState = 1;
    std::string channel = "test";
    std::map<std::string, std::string> assets;
    std::map<std::string, std::string> switches;
    std::map<std::string, std::string> configValues;
    bool canVibrate = true;
    bool supportExit = false;
    bool moreGameButton = false;

    // Records.
    // Every call by name, with its arguments after ":" (and between them).
    RecordList<std::string> calls{kReservedCalls,
                                  [](std::string& text) { text.reserve(kReservedText); }};
    RecordList<Event> events{kReservedEvents, [](Event& e) {
                                 e.id.reserve(kReservedText);
                                 e.label.reserve(kReservedText);
                                 e.map.items().reserve(kReservedPairs);
                             }};
    std::vector<std::pair<std::string, AdCallback>> pendingAds;
    std::function<void(bool)> configCallback;
    int initGameConfigCalls = 0;

    // Calls back the oldest pending ad with `result`.
    void Deliver(ADResult result);

    void OpenAd(const std::string& name, AdCallback callback) override;
    bool IsAdReady(const std::string& name) override;
    bool IsAdBeOpenInLevel(const std::string& name, int level) override;
    void CloseAd(const std::string& name) override;
    void OpenYsAd(const std::string& name, int width, int height, int x, int y, int referenceWidth,
                  int referenceHeight) override;
    void TJCustomEvent(const std::string& id) override;
    void TJCustomEvent(const std::string& id, const std::string& label) override;
    void TJCustomEvent(const std::string& id, const EventMap& map) override;
    int GetNetState() override { return netState; }
    std::string GetChannel() override { return channel; }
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
    bool IsSupportExit() override { return supportExit; }
    void OpenExitGame() override;
    bool IsMoreGameBtn() override { return moreGameButton; }
    void OpenMoreGame() override;
    void ShowYXDebugDialog() override;
    std::string GetPackageName() override { return "test.package"; }
    std::string GetPrjid() override { return "test-prj"; }
    std::string GetAppid() override { return "test-app"; }
    std::string GetAppName() override { return "test"; }
    std::string GetAppkey() override { return "test-key"; }
    std::string GetLsn() override { return "test-lsn"; }
    std::string GetImei() override { return "test-imei"; }

private:
    // Starts the record of a call: `name`, then ":" and `argument` when there is one.
    std::string& Call(const char* name, const std::string* argument = nullptr);
    Event& NewEvent(const std::string& id);
};

}  // namespace Nuvo
