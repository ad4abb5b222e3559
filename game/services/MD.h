// The game's one way into analytics: each event is written to the debug log and handed
// to the publisher SDK. Fire and forget; MD keeps no state.
//
// An absent key or value (nullopt) is not the same as an empty text: empty counts as
// present.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class MD {
public:
    using Text = std::optional<std::string>;
    // Event entries in their order; an absent value is sent as empty text.
    using Map = std::vector<std::pair<std::string, Text>>;

    // Key and value: the event with the one-entry map {key: value}. Key alone: the key as
    // the event's label. Neither: the bare event. A value without a key sends nothing.
    static void AddMd(const std::string& eventId, const Text& key = std::nullopt,
                      const Text& value = std::nullopt);
    // The event with `map` (nothing for a missing or empty map; nothing but an "Invliad"
    // line when a key is blank). Absent values in `map` become empty texts.
    static void AddMd(const std::string& eventId, Map* map);
    // The event with {key: val} and the further pairs of `keyValues` (key, value, key,
    // value, …); a last unpaired text is only logged.
    static void AddMd(const std::string& eventId, const std::string& key, const std::string& val,
                      const std::vector<std::string>& keyValues);
};
