/*
 * Checks the text encryption against known ciphertexts, by round trips and on input that cannot be
 * deciphered. TryDecrypt tells failure (nullopt) from an empty text, while Decrypt turns failure
 * into an empty string. The on/off switch and the key are static and shared by all tests, so
 * whoever changes them has to put them back.
 */
#include "game/services/Encryption.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/util/FDebug.h"
#include "support/LogCapture.h"

namespace {

// Thirty-two characters used as 32 raw bytes, which makes a 256-bit key. It is not read as
// hexadecimal, although it looks like it.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class EncryptionTest : public testing::Test {
protected:
    void SetUp() override {
        Encryption::Enable_Encryption = true;
        FDebug::debug::enable = true;
    }
    // One test switches encryption off; this restores it even when that test fails.
    void TearDown() override { Encryption::Enable_Encryption = true; }
    static bool Logged(const std::string& part) { return testsupport::LogCapture::Count(part) > 0; }
    testsupport::LogCapture log_;
};

TEST_F(EncryptionTest, EnciphersAsStandardAesEcbInBase64) {
    // Same as `openssl enc -aes-256-ecb -K <hex of the key> -base64 -A`.
    EXPECT_EQ(Encryption::Encrypt("False", kKey), "wwiSl78/ixKLzdoACgqPew==");
    // Each short text is padded to one block of 16 bytes, hence 24 Base64 characters ending in two
    // equals signs.
    EXPECT_EQ(Encryption::Encrypt("True", kKey), "Wx/pw0KYDKS9E51hpmvtxQ==");
    EXPECT_EQ(Encryption::Encrypt("-1", kKey), "+4/RgWTjdLhlrzW67iQjrw==");
}

TEST_F(EncryptionTest, DecryptGivesBackWhatWasEnciphered) {
    for (const std::string text :
         {"False", "-1", "售价 x2", "a text longer than one sixteen-byte block of AES", " "}) {
        const std::string cipher = Encryption::Encrypt(text, kKey);
        // Without this check the round trip would also pass if both directions returned their
        // input unchanged.
        EXPECT_NE(cipher, text);
        EXPECT_EQ(Encryption::Decrypt(cipher, kKey), text);
    }
}

TEST_F(EncryptionTest, EmptyTextAndJsonPassThroughDecrypt) {
    // A lone opening bracket is enough to pass through, so the text need not be complete JSON.
    for (const std::string text : {"", "{\"a\":1}", "[1,2]", "{", "["}) {
        EXPECT_EQ(Encryption::TryDecrypt(text, kKey), text);
    }
}

TEST_F(EncryptionTest, TextThatDoesNotDecipherIsReported) {
    // This key has the right length, so the failure comes from deciphering with another key, not
    // from the length check.
    const std::string other = Encryption::Encrypt("False", "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(Encryption::TryDecrypt(other, kKey), std::nullopt);
    EXPECT_EQ(Encryption::TryDecrypt("not base64 at all!", kKey), std::nullopt);
    EXPECT_EQ(Encryption::TryDecrypt("False", kKey), std::nullopt);
    EXPECT_EQ(Encryption::Decrypt("not base64 at all!", kKey), "");
}

TEST_F(EncryptionTest, SwitchedOffPassesTextsThroughBothWays) {
    Encryption::Enable_Encryption = false;
    EXPECT_EQ(Encryption::Encrypt("False", kKey), "False");
    EXPECT_EQ(Encryption::Decrypt("False", kKey), "False");
    EXPECT_TRUE(Logged("toDecrypt2:False"));
}

TEST_F(EncryptionTest, DecryptWritesTheDebugLineInBoldRed) {
    // The text does not decipher, yet the line is written; the result is ignored on purpose.
    Encryption::Decrypt("abc", kKey);
    EXPECT_TRUE(Logged("<b><color=red>toDecrypt:abc</color></b>"));
}

TEST_F(EncryptionTest, AKeyOfTheWrongLengthEnciphersNothingAndNeverShowsTheKey) {
    const std::string shortKey = "a-secret-of-the-wrong-length";
    EXPECT_EQ(Encryption::Encrypt("False", shortKey), "");
    EXPECT_FALSE(engine::Log::Lines().empty());
    EXPECT_FALSE(Logged(shortKey));
}

TEST_F(EncryptionTest, TheKeyCanBeReplaced) {
    const std::string previous = Encryption::encryptionKey();
    Encryption::SetEncryptionKey(kKey);
    // EXPECT, not ASSERT, so that the previous key is restored even if the comparison fails.
    EXPECT_EQ(Encryption::encryptionKey(), kKey);
    Encryption::SetEncryptionKey(previous);
}

}  // namespace
