// An SDK for tests: records every call and answers what the test set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sdk/Sdk.h"

namespace Nuvo {

// Records kept one after another in storage that stays: clearing keeps every slot with its
// capacity, so recording into a slot used before allocates nothing. Reads like a vector.
template <class T>
class RecordList {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // `slots` slots made at once, each readied by `ready` (reserving its texts).
    template <class Ready>
    RecordList(std::size_t slots, Ready ready) : slots_(slots) {
        for (T& slot : slots_)
            ready(slot);
    }

    // The next slot as it was left (clear it or overwrite it), counted in the list.
    T& Next() {
        if (size_ == slots_.size()) slots_.emplace_back();
        return slots_[size_++];
    }
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return slots_[i]; }
    const T& front() const { return slots_.front(); }
    const T& back() const { return slots_[size_ - 1]; }
    const_iterator begin() const { return slots_.begin(); }
    const_iterator end() const { return slots_.begin() + static_cast<std::ptrdiff_t>(size_); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    friend bool operator==(const RecordList& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::vector<T> slots_;
    std::size_t size_ = 0;
};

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
