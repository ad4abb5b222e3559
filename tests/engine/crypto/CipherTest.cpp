/*
 * Checks AES-256-ECB text encryption and its Base64 form from three sides: fixed outputs taken
 * from openssl, the openssl tool itself when it can be found, and round trips through the module's
 * own functions. The known-output and command-line tests pin the cipher to openssl, which a round
 * trip alone cannot do. The remaining tests feed in malformed Base64, damaged ciphertext and keys
 * of the wrong length, and expect an empty optional rather than partial text.
 */
#include "engine/crypto/Cipher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace engine::crypto {
namespace {

// Bytes 0x00..0x1f.
std::string TestKey() {
    std::string key;
    for (int i = 0; i < 32; ++i)
        key.push_back(static_cast<char>(i));
    return key;
}
// Must spell the same 32 bytes as TestKey(): openssl gets this form and the code under test gets
// the raw one, so a change to one alone breaks each comparison between them.
constexpr const char* kHexKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* kFox = "The quick brown fox jumps over the lazy dog";
// Computed once with:
//   printf '%s' "$TEXT" | openssl enc -aes-256-ecb -K <kHexKey> -base64 -A
constexpr const char* kFoxExpected =
    "vORkaeL3q2t+p2e9MlJSmvyEebjZbMF2ZOXwt2uVUOqWxafSawye/WlKCWpGlxpG";
constexpr const char* kEmptyExpected = "nzt1BJJvi9NuMRjpA6TNSg==";
constexpr const char* kUtf8 = "Grüße, 世界! ⛏️";
constexpr const char* kUtf8Expected = "AHiRF4Eu7I43Og+YwpoVPiJAPw51bDZGSeDCEkRY8rU=";

// Tries each PATH entry in turn and accepts the first that holds an executable `tool`. Empty
// entries are skipped, so the current directory is not searched through them.
bool OnPath(const char* tool) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        if (access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// What the OpenSSL command line prints for `plain`; nullopt when it cannot be run.
std::optional<std::string> OpensslEncrypt(const std::string& plain) {
    // The text goes through a file, not the command line, so quotes and NUL bytes reach openssl
    // unchanged.
    const testsupport::TempDir dir("mine-cipher");
    const std::string name = (dir / "plain").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before openssl opens it.
    std::ofstream(name, std::ios::binary) << plain;
    const std::string command = std::string("openssl enc -aes-256-ecb -K ") + kHexKey +
                                " -base64 -A -in '" + name + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // A nonzero exit status discards whatever was printed, so partial output is not taken for
        // a result.
        if (pclose(pipe) != 0) out.clear();
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    // Empty output can only mean failure: even empty text encrypts to one 16-byte padding block,
    // which is 24 Base64 characters.
    if (out.empty()) return std::nullopt;
    return out;
}

TEST(Cipher, MatchesKnownOpensslOutput) {
    EXPECT_EQ(EncryptToBase64(TestKey(), kFox), kFoxExpected);
    EXPECT_EQ(EncryptToBase64(TestKey(), ""), kEmptyExpected);
    EXPECT_EQ(EncryptToBase64(TestKey(), kUtf8), kUtf8Expected);
    EXPECT_EQ(DecryptFromBase64(TestKey(), kFoxExpected), kFox);
    EXPECT_EQ(DecryptFromBase64(TestKey(), kUtf8Expected), kUtf8);
}

TEST(Cipher, MatchesOpensslCommandLine) {
    if (!OnPath("openssl")) GTEST_SKIP() << "openssl is not on PATH";
    // Sixteen 'x' fill a block exactly, so a whole block of padding must follow. The last text
    // starts with a NUL and needs its explicit length of 3, or it would be built as an empty
    // string.
    for (const std::string& text : {std::string(kFox), std::string(""), std::string(kUtf8),
                                    std::string(16, 'x'), std::string("\0\1\2", 3)}) {
        const std::optional<std::string> expected = OpensslEncrypt(text);
        ASSERT_TRUE(expected) << "openssl enc failed";
        EXPECT_EQ(EncryptToBase64(TestKey(), text), *expected) << "text: " << text;
    }
}

TEST(Cipher, RoundTripsEveryLengthAroundABlock) {
    const std::string key = TestKey();
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        std::string plain;
        // The factor 37 is odd, so the bytes run through all 256 values before repeating: 11, 48,
        // 85 and so on. The 1000-byte text thus contains every byte value.
        for (std::size_t i = 0; i < n; ++i)
            plain.push_back(static_cast<char>(i * 37 + 11));
        const std::optional<std::string> cipher = AesEcbEncrypt(key, plain);
        ASSERT_TRUE(cipher);
        // PKCS#7 always adds 1..16 bytes.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(AesEcbDecrypt(key, *cipher), plain) << n;
        EXPECT_EQ(DecryptFromBase64(key, *EncryptToBase64(key, plain)), plain) << n;
    }
}

TEST(Cipher, RoundTripsUtf8Text) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string text = "Ore: 金 ×12 — «Gem» 💎 naïve";
    EXPECT_EQ(DecryptFromBase64(key, *EncryptToBase64(key, text)), text);
}

TEST(Cipher, Base64MatchesRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain) << encoded;
    }
    const std::string binary("\0\xff\x10\0", 4);
    EXPECT_EQ(Base64Decode(Base64Encode(binary)), binary);
}

TEST(Cipher, InvalidBase64GivesEmpty) {
    // Some entries have a length that is no multiple of 4. Others, such as "Zm9\n" and "Zm-_",
    // have a good length but a character outside the standard alphabet, and the rest have '=' too
    // early, too often or followed by more data.
    for (const char* bad :
         {"Zm9", "Zm9vY", "Zm9v!A==", "Zm 9v", "Zm9\n", " Zm9", "Zm9v\r\nZm9v", "Zg=a",
          "Z===", "====", "Zm=v", "=Zm9", "Zm9v====", "Zm-_", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64Decode(bad)) << '"' << bad << '"';
        EXPECT_FALSE(DecryptFromBase64(TestKey(), bad)) << '"' << bad << '"';
    }
    // The length of 8 is given because a C string would end after "Zm9v", which is valid.
    EXPECT_FALSE(Base64Decode(std::string("Zm9v\0\0\0\0", 8)));
}

TEST(Cipher, InvalidCipherTextGivesEmpty) {
    const std::string key = TestKey();
    // The 43 characters pad to 48 bytes, three blocks, with five padding bytes in the last.
    const std::string cipher = *AesEcbEncrypt(key, kFox);
    // Wrong lengths.
    EXPECT_FALSE(AesEcbDecrypt(key, ""));
    EXPECT_FALSE(AesEcbDecrypt(key, cipher.substr(0, 15)));
    EXPECT_FALSE(AesEcbDecrypt(key, cipher.substr(0, cipher.size() - 1)));
    EXPECT_FALSE(DecryptFromBase64(key, "Zm9vYmFy"));  // valid Base64, 6 bytes
    // Bad padding: a last block that decrypts to garbage.
    std::string damaged = cipher;
    // XOR with a nonzero value always changes the byte. In ECB that garbles just the last block,
    // the one holding the padding.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x5a);
    EXPECT_FALSE(AesEcbDecrypt(key, damaged));
    // A wrong key (its padding check fails for this text).
    std::string other = key;
    other[0] = 'X';
    EXPECT_FALSE(AesEcbDecrypt(other, cipher));
    EXPECT_FALSE(DecryptFromBase64(other, kFoxExpected));
}

TEST(Cipher, WrongKeyLengthGivesEmpty) {
    // 16 is a proper AES key length, but for AES-128; it must be refused here, not silently select
    // another cipher.
    for (std::size_t n : {0u, 16u, 31u, 33u}) {
        const std::string key(n, 'k');
        EXPECT_FALSE(AesEcbEncrypt(key, "text")) << n;
        EXPECT_FALSE(AesEcbDecrypt(key, std::string(16, '\0'))) << n;
        EXPECT_FALSE(EncryptToBase64(key, "text")) << n;
    }
}

}  // namespace
}  // namespace engine::crypto
