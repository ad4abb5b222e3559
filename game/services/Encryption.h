// The preference cipher: texts enciphered with AES-256 (ECB, PKCS#7) and written as
// standard Base64, for the few preference keys that are kept enciphered.
//
// The key is a build setting (32 ASCII characters, never logged or stored); values written
// with one key read back only with the same key. While `Enable_Encryption` is off, texts
// pass through unchanged both ways. The start-up component switches it on when it is
// created; it stays on for the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Encryption {
public:
    static inline bool Enable_Encryption = true;

    // The key in use: the build's key unless SetEncryptionKey replaced it.
    static const std::string& encryptionKey();
    // Replaces the key for the rest of the run (tests, tools). Must be 32 bytes to work.
    static void SetEncryptionKey(std::string key);

    // Base64 of the enciphered UTF-8 bytes. A key that is not 32 bytes enciphers nothing:
    // an error line and the empty text.
    static std::string Encrypt(std::string_view toEncrypt, std::string_view password);
    // The deciphered text; the empty text and texts starting with "[" or "{" pass through.
    // A text that does not decipher gives the empty text (see TryDecrypt).
    static std::string Decrypt(std::string_view toDecrypt, std::string_view password);
    // As Decrypt, but an empty optional when the text is not Base64 of a value enciphered
    // with this key, so that a reader can fall back to its default.
    static std::optional<std::string> TryDecrypt(std::string_view toDecrypt,
                                                 std::string_view password);
};
