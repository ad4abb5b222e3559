/*
 * Enciphers text to Base64 and back, with the key passed in by the caller as the password. Encrypt
 * and TryDecrypt both follow Enable_Encryption, and Decrypt is TryDecrypt with failure turned into
 * empty text.
 */
#include "game/services/Encryption.h"

#include "BuildConfig.h"
#include "engine/core/Log.h"
#include "engine/crypto/Cipher.h"
#include "game/util/FDebug.h"

namespace {

// Configuring makes or checks the key (cmake/CipherKey.cmake); a build without a usable one
// would store "" for every enciphered value.
static_assert(sizeof(MINE_CIPHER_KEY) - 1 == 32, "the preference cipher key must be 32 bytes");

// The function-local static is built on first use, so the key is ready even for code running
// during static initialisation.
std::string& KeySlot() {
    static std::string key = MINE_CIPHER_KEY;
    return key;
}

}  // namespace

const std::string& Encryption::encryptionKey() {
    return KeySlot();
}

void Encryption::SetEncryptionKey(std::string key) {
    KeySlot() = std::move(key);
}

std::string Encryption::Encrypt(std::string_view toEncrypt, std::string_view password) {
    if (!Enable_Encryption) return std::string(toEncrypt);
    const auto cipher = engine::crypto::AesEcbEncrypt(password, toEncrypt);
    if (!cipher) {
        engine::Log::Error("Encryption: the key is not 32 bytes long; nothing was enciphered");
        return {};
    }
    // Padding fills whole 16-byte blocks, so a 20-byte text becomes 32 bytes and then 44 Base64
    // characters.
    return engine::crypto::Base64Encode(*cipher);
}

std::string Encryption::Decrypt(std::string_view toDecrypt, std::string_view password) {
    // Callers cannot tell a failure from an enciphered empty text here; TryDecrypt keeps them
    // apart.
    return TryDecrypt(toDecrypt, password).value_or(std::string());
}

std::optional<std::string> Encryption::TryDecrypt(std::string_view toDecrypt,
                                                  std::string_view password) {
    FDebug::debug::LogBold("toDecrypt:" + std::string(toDecrypt), FDebug::debug::Color::red);
    if (!Enable_Encryption) {
        FDebug::debug::Log("toDecrypt2:" + std::string(toDecrypt));
        return std::string(toDecrypt);
    }
    // Plain JSON and the empty text were never enciphered.
    if (toDecrypt.empty() || toDecrypt.front() == '[' || toDecrypt.front() == '{') {
        // Neither bracket belongs to the Base64 alphabet, so no enciphered value can be mistaken
        // for plain JSON.
        return std::string(toDecrypt);
    }
    const auto bytes = engine::crypto::Base64Decode(toDecrypt);
    if (!bytes) return std::nullopt;
    return engine::crypto::AesEcbDecrypt(password, *bytes);
}
