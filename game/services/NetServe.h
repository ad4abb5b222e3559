// What the game learns at start-up about its network and channel: whether a network is
// present, whether the channel is an OPPO channel, the publisher's two remote switches (the
// video-icon switch "vlogo" and the interstitial interval "zdcp"), the per-channel file
// "gameconfig.json" packaged with the game, and the children's privacy page address of the
// publisher's packaged "ConfigPlumo/ConfigPlumo.xml".
//
// Static; everything starts from IsHaveNet(), which the start-up component calls when it is
// created. The timed routines run on GameController::Instance (none: they do not run). Main
// thread only; every failure is reported on the logs only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "game/services/GameConfigs.h"

class NetServe {
public:
    static inline bool isHaveNet = true;
    static inline bool isVideoIconShow = true;
    static inline int GetVideoIconShowTimes = 0;
    static inline float showAdPlaqueInterval_Time = 40.0f;
    static inline int showAdPlaqueInterval_Time_Times = 0;
    static inline bool isGetInfo = false;
    static inline bool isOppoChanel = false;
    static inline std::optional<GameConfigs> gameConfig;
    static inline std::string ChildrenUrl;
    static constexpr const char* gameConfigPath = "gameconfig.json";
    // The publisher's packaged file and the element path of its values.
    static constexpr const char* configPlumoFile = "ConfigPlumo/ConfigPlumo.xml";

    // The folder of the files packaged with the game; "" is the game's assets folder
    // (engine::AssetsDirectory()).
    static inline std::string streamingAssetsPath;

    using TextCallback = std::function<void(const std::string&)>;

    // The whole start-up sequence: the children's page address, then, with a network, the
    // two switch routines, the configuration file and the channel flag.
    static void IsHaveNet();
    // A value of "ConfigPlumo.xml" by key; "" when the file, the key or a readable
    // document is missing.
    static std::string getConfigPlumoXmlByKey(const std::string& key);
    // The same value read from the file's text (an error line when it is not XML).
    static std::string ConfigPlumoValue(const std::string& xml, const std::string& key);
    // Reads "vlogo": at most six times, 3 s of game time apart, while the answer is
    // neither "0" nor "1".
    static engine::Routine IsVideoIconShow();
    // One attempt to fetch the interstitial interval; starts the next attempt itself.
    static engine::Routine GetAdPlaqueInterval_Time();
    // The SDK's answer to a remote configuration fetch.
    static void OnConfigFetched(bool result);
    static void ChanelSetting();
    static void LoadGameConfigs();
    // The text of a file packaged with the game, through a file:// request.
    static void LoadStreamingAsset(const std::string& assetPath, TextCallback callback);
    // The address LoadStreamingAsset reads `assetPath` from.
    static std::string StreamingAssetUrl(const std::string& assetPath);
    // A routine on the start-up component GETs `url` and passes the body ("" on failure).
    static void LoadWebText(const std::string& url, TextCallback onLoaded);
    static bool IsOppoChannelName(const std::string& channel);

    // Back to the state of a fresh run (tests).
    static void ResetState();

private:
    static engine::Routine LoadWebTextCo(std::string url, TextCallback onLoaded);
    static void OnGameConfigText(const std::string& text);
};
