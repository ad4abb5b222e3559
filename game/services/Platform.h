// The device and store services of the publisher SDK (Nuvo::Sdk::Get()): identifiers,
// legal and more-games pages, the SDK's exit dialog, toasts, vibration and app exit.
// All static, main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Haptics.h"

class Platform {
public:
    // Length of the device vibration that stands in when the SDK cannot vibrate.
    static constexpr int kHandheldVibrateMilliseconds = 400;
    // The vibration used when the SDK cannot vibrate: the device's own (engine haptics);
    // empty: none.
    static inline std::function<void()> HandheldVibrate = [] {
        engine::Haptics::Vibrate(kHandheldVibrateMilliseconds);
    };

    static std::string GetChannel();
    static std::string GetPackageName();
    static std::string GetPrjid();
    static std::string GetProjectId() { return GetPrjid(); }
    static std::string GetImei();
    static std::string GetAppId();
    static std::string GetAppName();
    static std::string GetAppkey();
    static std::string GetLsn();

    static void OpenPrivacyPolicy();
    static void OpenUserAgreementByWeb();
    static void OpenURL(const std::string& url);
    static bool IsSupportExit();
    static void OpenExitGame();
    static void OpenMoreGame();
    static void ShowToast(const std::string& msg);
    // The SDK's vibration, or HandheldVibrate when the SDK call fails.
    static void ShockPhone();
    static void ShockPhoneTime(long long time);
    static void ApplicationExit();
};
