// The model of "gameconfig.json", the per-channel settings packaged with the game: an
// object with one field "configs", an array of channel entries. A missing field of an entry
// takes its default; fields the game does not know are ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ChannelConfig {
    std::string channel;  // matched against the SDK's channel; "def" is the fallback entry
    int initCoin = 0;
    int initGems = 0;
    bool notify = true;
    bool oppoHutui = false;
    bool wxLogin = false;
    bool skipAd = false;
    bool skipPlaqueAd = false;
    bool tool = false;
    std::string contact_us;  // the contact line of the settings panel
    bool OpenMoreGame = false;

    // The record as one JSON object, every field in the order above.
    std::string ToJson() const;
    bool operator==(const ChannelConfig&) const = default;
};

class GameConfigs {
public:
    std::vector<ChannelConfig> configs;
    // Index of `configs` by channel name, filled on first use.
    std::map<std::string, ChannelConfig> dictConfigs;

    // A record with every field at its default, for channels the file gives nothing for.
    static inline const ChannelConfig __defaultChannelConfig{};
    // The configuration chosen for this run, once chosen; never changed afterwards.
    static inline std::optional<ChannelConfig> channelCfg;

    // The file's text parsed; empty when it is not a JSON object (an error line), and an
    // entry that is not an object, or a field of the wrong type, counts as missing; an
    // integer field takes only an integer as written that an int holds.
    static GameConfigs Parse(const std::string& text);

    // The entry of the SDK's channel, else the "def" entry, else the all-defaults record;
    // chosen once per run and kept in `channelCfg`.
    ChannelConfig GetConfigOfChannel();
    // `channelCfg` when chosen; while no file is loaded (NetServe.gameConfig is none) the
    // all-defaults record, not kept; otherwise GetConfigOfChannel() of the loaded file.
    static ChannelConfig channelConfig();

    // Forgets the choice (a new run, tests).
    static void ResetChoice() { channelCfg.reset(); }
};
