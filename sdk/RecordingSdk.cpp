#include "sdk/RecordingSdk.h"

namespace Nuvo {

namespace {
std::string Find(const std::map<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}
}  // namespace

void RecordingSdk::Deliver(ADResult result) {
    if (pendingAds.empty()) return;
    auto [name, cb] = std::move(pendingAds.front());
    pendingAds.erase(pendingAds.begin());
    if (cb) cb(result, ADParam{name});
}

void RecordingSdk::OpenAd(const std::string& name, AdCallback callback) {
    calls.push_back("OpenAd:" + name);
    if (!adReady && name != "banner") {
        if (callback) callback(ADResult::NotReady, ADParam{name});
        return;
    }
    if (deliverAdAtOnce) {
        if (callback) callback(adResult, ADParam{name});
    } else {
        pendingAds.emplace_back(name, std::move(callback));
    }
}

bool RecordingSdk::IsAdReady(const std::string& name) {
    calls.push_back("IsAdReady:" + name);
    return adReady;
}

bool RecordingSdk::IsAdBeOpenInLevel(const std::string& name, int level) {
    calls.push_back("IsAdBeOpenInLevel:" + name + ":" + std::to_string(level));
    return true;
}

void RecordingSdk::CloseAd(const std::string& name) {
    calls.push_back("CloseAd:" + name);
}

void RecordingSdk::OpenYsAd(const std::string& name, int width, int height, int x, int y,
                            int referenceWidth, int referenceHeight) {
    calls.push_back("OpenYsAd:" + name + ":" + std::to_string(width) + "," +
                    std::to_string(height) + "," + std::to_string(x) + "," + std::to_string(y) +
                    "," + std::to_string(referenceWidth) + "," + std::to_string(referenceHeight));
}

void RecordingSdk::TJCustomEvent(const std::string& id) {
    events.push_back({id, false, "", false, {}});
}

void RecordingSdk::TJCustomEvent(const std::string& id, const std::string& label) {
    events.push_back({id, true, label, false, {}});
}

void RecordingSdk::TJCustomEvent(const std::string& id, const EventMap& map) {
    events.push_back({id, false, "", true, map});
}

std::string RecordingSdk::getAssetsFileData(const std::string& fileName) {
    return Find(assets, fileName);
}
std::string RecordingSdk::GetCustomSwitch(const std::string& key) {
    calls.push_back("GetCustomSwitch:" + key);
    return Find(switches, key);
}
std::string RecordingSdk::GetConfigValue(const std::string& key) {
    calls.push_back("GetConfigValue:" + key);
    return Find(configValues, key);
}
void RecordingSdk::SetOnNewConfigFetched(std::function<void(bool)> callback) {
    configCallback = std::move(callback);
}
void RecordingSdk::InitGameConfig(int /*flag*/) {
    ++initGameConfigCalls;
}
void RecordingSdk::ShowToast(const std::string& text) {
    calls.push_back("ShowToast:" + text);
}
bool RecordingSdk::ShockPhone() {
    calls.push_back("ShockPhone");
    return canVibrate;
}
void RecordingSdk::ShockPhoneTime(long long ms) {
    calls.push_back("ShockPhoneTime:" + std::to_string(ms));
}
void RecordingSdk::ApplicationExit() {
    calls.push_back("ApplicationExit");
}
void RecordingSdk::OpenPrivacyPolicy() {
    calls.push_back("OpenPrivacyPolicy");
}
void RecordingSdk::OpenUserAgreementByWeb() {
    calls.push_back("OpenUserAgreementByWeb");
}
void RecordingSdk::OpenUrl(const std::string& url) {
    calls.push_back("OpenUrl:" + url);
}
void RecordingSdk::OpenExitGame() {
    calls.push_back("OpenExitGame");
}
void RecordingSdk::OpenMoreGame() {
    calls.push_back("OpenMoreGame");
}
void RecordingSdk::ShowYXDebugDialog() {
    calls.push_back("ShowYXDebugDialog");
}

}  // namespace Nuvo
