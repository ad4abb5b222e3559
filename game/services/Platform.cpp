/*
 * Gives game code plain static calls for channel, identity, page, exit and vibration services,
 * without needing the SDK's own header. Nearly every call goes straight to the SDK object and
 * returns its answer unchanged; ShockPhone alone adds a fallback.
 */
#include "game/services/Platform.h"

#include "sdk/Sdk.h"

namespace {
// Fetches the SDK object anew for each call, so no reference to it is kept here.
Nuvo::Sdk& Sdk() {
    return Nuvo::Sdk::Get();
}
}  // namespace

std::string Platform::GetChannel() {
    return Sdk().GetChannel();
}
std::string Platform::GetPackageName() {
    return Sdk().GetPackageName();
}
std::string Platform::GetPrjid() {
    return Sdk().GetPrjid();
}
std::string Platform::GetImei() {
    return Sdk().GetImei();
}
std::string Platform::GetAppId() {
    return Sdk().GetAppid();
}
std::string Platform::GetAppName() {
    return Sdk().GetAppName();
}
std::string Platform::GetAppkey() {
    return Sdk().GetAppkey();
}
std::string Platform::GetLsn() {
    return Sdk().GetLsn();
}

void Platform::OpenPrivacyPolicy() {
    Sdk().OpenPrivacyPolicy();
}
void Platform::OpenUserAgreementByWeb() {
    Sdk().OpenUserAgreementByWeb();
}
void Platform::OpenURL(const std::string& url) {
    Sdk().OpenUrl(url);
}
bool Platform::IsSupportExit() {
    return Sdk().IsSupportExit();
}
void Platform::OpenExitGame() {
    Sdk().OpenExitGame();
}
void Platform::OpenMoreGame() {
    Sdk().OpenMoreGame();
}
void Platform::ShowToast(const std::string& msg) {
    Sdk().ShowToast(msg);
}

void Platform::ShockPhone() {
    // The SDK is asked first; HandheldVibrate runs only if the SDK returns false and a fallback
    // has been set.
    if (!Sdk().ShockPhone() && HandheldVibrate) HandheldVibrate();
}

void Platform::ShockPhoneTime(long long time) {
    // Has no fallback, unlike ShockPhone.
    Sdk().ShockPhoneTime(time);
}
void Platform::ApplicationExit() {
    Sdk().ApplicationExit();
}
