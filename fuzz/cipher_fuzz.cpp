// The preference cipher's reading side: Base64 and the deciphering of stored texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/crypto/Cipher.h"
#include "game/services/Encryption.h"

// Runs arbitrary bytes as text through Base64 decoding, AES decryption and Encryption::Decrypt,
// ignoring what the decryptions return. Two round trips are checked: decoded bytes must survive
// encoding and decoding, and enciphered text must read back unless it is empty or starts with '['
// or '{'.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const std::string kKey = "0123456789abcdef0123456789abcdef";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = engine::crypto::Base64Decode(text)) {
        FUZZ_CHECK(engine::crypto::Base64Decode(engine::crypto::Base64Encode(*bytes)) == bytes);
        (void)engine::crypto::AesEcbDecrypt(kKey, *bytes);
    }
    // Set for each input, before the calls to Encryption that follow.
    Encryption::Enable_Encryption = true;
    (void)Encryption::Decrypt(text, kKey);
    // What is enciphered reads back.
    if (!text.empty() && text.front() != '[' && text.front() != '{')
        FUZZ_CHECK(Encryption::TryDecrypt(Encryption::Encrypt(text, kKey), kKey) ==
                   std::string(text));
    fuzz::EndInput();
    return 0;
}
