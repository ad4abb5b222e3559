/*
 * Turns the three AddMd forms into SDK custom events, each logged before it is sent. The optional
 * form picks one of the SDK's three call shapes by which of key and value are present. The other
 * two build a fresh map for each event, while the first reuses static buffers and so must not run
 * on two threads at once.
 */
#include "game/services/MD.h"

#include <algorithm>
#include <cctype>

#include "game/util/FDebug.h"
#include "sdk/Sdk.h"

using FDebug::debug;

void MD::AddMd(const std::string& eventId, const Text& key, const Text& value) {
    // Events come with every upgrade and sale: their lines are put together in one buffer.
    static std::string line;
    line.assign("Md:eventId:").append(eventId);
    if (key && value) {
        line.append("  key:").append(*key).append("  value:").append(*value);
        debug::Log(line, debug::Color::black);
        // One pair, sent from a map kept for the next event: its strings keep their storage.
        static Nuvo::EventMap pair;
        if (pair.empty()) {
            pair.Set(*key, *value);
        } else {
            // Overwriting both strings in place keeps the map at one entry even when the key
            // differs from the last event's.
            pair.items().front().first.assign(*key);
            pair.items().front().second.assign(*value);
        }
        Nuvo::Sdk::Get().TJCustomEvent(eventId, pair);
    } else if (key) {
        line.append("  key:").append(*key);
        debug::Log(line, debug::Color::black);
        Nuvo::Sdk::Get().TJCustomEvent(eventId, *key);
    } else if (!value) {
        debug::Log(line, debug::Color::black);
        Nuvo::Sdk::Get().TJCustomEvent(eventId);
    }
}

void MD::AddMd(const std::string& eventId, Map* map) {
    if (!map || map->empty()) return;
    std::string joined;
    bool blankKey = false;
    for (const auto& [key, value] : *map) {
        if (!joined.empty()) joined += ",";
        joined += key + ":" + value.value_or("");
        // all_of is true for an empty key, so that counts as blank too. One blank key stops the
        // whole event.
        blankKey = blankKey || std::all_of(key.begin(), key.end(),
                                           [](unsigned char c) { return std::isspace(c) != 0; });
    }
    // Changes the caller's map, even when a blank key then stops the event. The send loop below
    // relies on it: it dereferences every value.
    for (auto& entry : *map) {
        if (!entry.second) entry.second = std::string();
    }
    if (blankKey) {
        debug::Log("=======> [Invliad] CustomEvent " + eventId + " - " + joined,
                   debug::Color::black);
        return;
    }
    debug::Log("=======> CustomEvent " + eventId + " - " + joined, debug::Color::black);
    Nuvo::EventMap sent;
    for (const auto& [key, value] : *map)
        sent.Set(key, *value);
    Nuvo::Sdk::Get().TJCustomEvent(eventId, sent);
}

void MD::AddMd(const std::string& eventId, const std::string& key, const std::string& val,
               const std::vector<std::string>& keyValues) {
    std::string tail;
    for (std::size_t i = 0; i < keyValues.size(); ++i)
        tail += std::string(i % 2 == 0 ? "  key:" : "  val:") + keyValues[i] + " ";
    debug::LogError("Md:eventId:" + eventId + "  key:" + key + "  val:" + val + " " + tail,
                    debug::Color::black);
    Nuvo::EventMap map{{key, val}};
    // Writing i + 1 < size() keeps an empty list from underflowing. With three texts a, b, c only
    // a:b is added.
    for (std::size_t i = 0; i + 1 < keyValues.size(); i += 2)
        map.Set(keyValues[i], keyValues[i + 1]);
    Nuvo::Sdk::Get().TJCustomEvent(eventId, map);
}
