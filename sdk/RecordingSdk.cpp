/*
 * Records SDK calls as text lines in `calls` and analytics as `events`, and answers from the
 * public fields a test sets. An ad is answered inside OpenAd or waits in `pendingAds` until
 * Deliver. Analytics, asset reads, config callbacks and InitGameConfig add no line to `calls`.
 */
#include "sdk/RecordingSdk.h"

#include <charconv>

namespace Nuvo {

namespace {
// A missing key reads as "", the same as a key stored with an empty value.
std::string Find(const std::map<std::string, std::string>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

// Appends `separator` and then `number` in decimal to `text`, in the room it has.
void AppendNumber(std::string& text, char separator, long long number) {
    // The longest 64-bit value, "-9223372036854775808", takes 20 characters, so to_chars has room
    // and its error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.push_back(separator);
    text.append(digits, end);
}
}  // namespace

// Returns the slot itself so that callers can append more arguments; use it at once, as a later
// Call may grow the list and move the texts.
std::string& RecordingSdk::Call(const char* name, const std::string* argument) {
    std::string& text = calls.Next();
    text.assign(name);
    if (argument) text.append(":").append(*argument);
    return text;
}

// The map still holds the slot's old pairs; each TJCustomEvent overload must clear or overwrite
// it.
RecordingSdk::Event& RecordingSdk::NewEvent(const std::string& id) {
    Event& e = events.Next();
    e.id.assign(id);
    e.hasLabel = false;
    e.label.clear();
    e.hasMap = false;
    return e;
}

void RecordingSdk::Deliver(ADResult result) {
    if (pendingAds.empty()) return;
    // The entry is moved out and erased before the callback runs, so a callback that opens another
    // ad can append to `pendingAds` without disturbing this one.
    auto [name, cb] = std::move(pendingAds.front());
    pendingAds.erase(pendingAds.begin());
    if (cb) cb(result, ADParam{name});
}

void RecordingSdk::OpenAd(const std::string& name, AdCallback callback) {
    Call("OpenAd", &name);
    // NotReady is answered at once even when `deliverAdAtOnce` is false; "banner" goes on to open
    // regardless of `adReady`.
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
    Call("IsAdReady", &name);
    return adReady;
}

bool RecordingSdk::IsAdBeOpenInLevel(const std::string& name, int level) {
    // Level 3 of "exit_game" is recorded as "IsAdBeOpenInLevel:exit_game:3".
    AppendNumber(Call("IsAdBeOpenInLevel", &name), ':', level);
    return true;
}

void RecordingSdk::CloseAd(const std::string& name) {
    Call("CloseAd", &name);
}

void RecordingSdk::OpenYsAd(const std::string& name, int width, int height, int x, int y,
                            int referenceWidth, int referenceHeight) {
    std::string& text = Call("OpenYsAd", &name);
    // Only the width follows a colon, the rest follow commas: "OpenYsAd:a:300,200,10,20,1280,720".
    AppendNumber(text, ':', width);
    for (const int n : {height, x, y, referenceWidth, referenceHeight})
        AppendNumber(text, ',', n);
}

void RecordingSdk::TJCustomEvent(const std::string& id) {
    NewEvent(id).map.items().clear();
}

void RecordingSdk::TJCustomEvent(const std::string& id, const std::string& label) {
    Event& e = NewEvent(id);
    e.hasLabel = true;
    e.label.assign(label);
    e.map.items().clear();
}

void RecordingSdk::TJCustomEvent(const std::string& id, const EventMap& map) {
    Event& e = NewEvent(id);
    e.hasMap = true;
    e.map.items() = map.items();  // over the slot's pairs, in their storage
}

std::string RecordingSdk::getAssetsFileData(const std::string& fileName) {
    return Find(assets, fileName);
}
std::string RecordingSdk::GetCustomSwitch(const std::string& key) {
    Call("GetCustomSwitch", &key);
    return Find(switches, key);
}
std::string RecordingSdk::GetConfigValue(const std::string& key) {
    Call("GetConfigValue", &key);
    return Find(configValues, key);
}
void RecordingSdk::SetOnNewConfigFetched(std::function<void(bool)> callback) {
    // Kept for a test to call; a second registration replaces the first.
    configCallback = std::move(callback);
}
void RecordingSdk::InitGameConfig(int /*flag*/) {
    ++initGameConfigCalls;
}
void RecordingSdk::ShowToast(const std::string& text) {
    Call("ShowToast", &text);
}
bool RecordingSdk::ShockPhone() {
    Call("ShockPhone");
    return canVibrate;
}
void RecordingSdk::ShockPhoneTime(long long ms) {
    AppendNumber(Call("ShockPhoneTime"), ':', ms);
}
void RecordingSdk::ApplicationExit() {
    Call("ApplicationExit");
}
void RecordingSdk::OpenPrivacyPolicy() {
    Call("OpenPrivacyPolicy");
}
void RecordingSdk::OpenUserAgreementByWeb() {
    Call("OpenUserAgreementByWeb");
}
void RecordingSdk::OpenUrl(const std::string& url) {
    Call("OpenUrl", &url);
}
void RecordingSdk::OpenExitGame() {
    Call("OpenExitGame");
}
void RecordingSdk::OpenMoreGame() {
    Call("OpenMoreGame");
}
void RecordingSdk::ShowYXDebugDialog() {
    Call("ShowYXDebugDialog");
}

}  // namespace Nuvo
