/*
 * Typed getters and setters all funnel into one enciphered string per key. Setters turn the value
 * into text and go through SetString; getters share Read, which deciphers, and the typed ones then
 * parse. Names are passed to the store unchanged, only values are enciphered. A getter on a
 * missing key writes and flushes, so it is not a pure read.
 */
#include "game/economy/DataPrefabs.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/economy/PrefText.h"
#include "game/services/Encryption.h"

using engine::PlayerPrefs;

namespace {

// The stored text deciphered, or empty when it does not decipher.
std::optional<std::string> Read(std::string_view name, std::string_view defaultValue) {
    // Storing the default first lets a missing key take the same decipher path below as an
    // existing one.
    if (!PlayerPrefs::HasKey(name)) DataPrefabs::SetString(name, defaultValue);
    const std::string stored = PlayerPrefs::GetString(name);
    auto plain = Encryption::TryDecrypt(stored, Encryption::encryptionKey());
    // The unreadable text stays in the store; only a later SetString replaces it.
    if (!plain) {
        engine::Log::Error("DataPrefabs: \"" + std::string(name) +
                           "\" does not decipher; using its default");
    }
    return plain;
}

template <class T>
T Parsed(std::string_view name, std::optional<T> value, T defaultValue) {
    if (value) return *value;
    engine::Log::Error("DataPrefabs: \"" + std::string(name) +
                       "\" does not hold a value of its type; using its default");
    return defaultValue;
}

}  // namespace

// Tests presence only: a key whose text does not decipher still counts as present.
bool DataPrefabs::HasKey(std::string_view name) {
    return PlayerPrefs::HasKey(name);
}
void DataPrefabs::DeleteKey(std::string_view name) {
    PlayerPrefs::DeleteKey(name);
}
void DataPrefabs::DeleteAll() {
    PlayerPrefs::DeleteAll();
}

void DataPrefabs::SetString(std::string_view name, std::string_view value) {
    PlayerPrefs::SetString(name, Encryption::Encrypt(value, Encryption::encryptionKey()));
    PlayerPrefs::Save();
}

std::string DataPrefabs::GetString(std::string_view name, std::string_view defaultValue) {
    return Read(name, defaultValue).value_or(std::string(defaultValue));
}

void DataPrefabs::SetInt(std::string_view name, int value) {
    SetString(name, std::to_string(value));
}

int DataPrefabs::GetInt(std::string_view name, int defaultValue) {
    const auto text = Read(name, std::to_string(defaultValue));
    // Read has already logged this failure, so returning here avoids a second error line from
    // Parsed.
    if (!text) return defaultValue;
    return Parsed(name, PrefText::ToInt(*text), defaultValue);
}

void DataPrefabs::SetBool(std::string_view name, bool value) {
    SetString(name, value ? "True" : "False");
}

bool DataPrefabs::GetBool(std::string_view name, bool defaultValue) {
    const auto text = Read(name, defaultValue ? "True" : "False");
    if (!text) return defaultValue;
    // Stays empty unless the text matches exactly, so "true" or "1" ends in Parsed's error and the
    // default.
    std::optional<bool> value;
    if (*text == "True") value = true;
    if (*text == "False") value = false;
    return Parsed(name, value, defaultValue);
}

void DataPrefabs::SetFloat(std::string_view name, float value) {
    SetString(name, PrefText::FromFloat(value));
}

float DataPrefabs::GetFloat(std::string_view name, float defaultValue) {
    const auto text = Read(name, PrefText::FromFloat(defaultValue));
    if (!text) return defaultValue;
    return Parsed(name, PrefText::ToFloat(*text), defaultValue);
}
