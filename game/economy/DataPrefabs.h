// Preference values kept as enciphered text: every value goes through the preference
// cipher with Encryption::encryptionKey(). Reading a missing key first stores its default
// (enciphered), so the key exists from then on. A stored text that does not decipher, or
// does not parse as the type asked for, reads as the default, with an error line.
#pragma once

#include <string>
#include <string_view>

class DataPrefabs {
public:
    static bool HasKey(std::string_view name);
    static void DeleteKey(std::string_view name);
    static void DeleteAll();

    // Stores the enciphered value and flushes the store to disk.
    static void SetString(std::string_view name, std::string_view value);
    static std::string GetString(std::string_view name, std::string_view defaultValue = "");

    static void SetInt(std::string_view name, int value);
    static int GetInt(std::string_view name, int defaultValue = 0);
    // As the texts "True" and "False".
    static void SetBool(std::string_view name, bool value);
    static bool GetBool(std::string_view name, bool defaultValue = false);
    static void SetFloat(std::string_view name, float value);
    static float GetFloat(std::string_view name, float defaultValue = 0.0f);
};
