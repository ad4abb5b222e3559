/*
 * Checks that typed preferences are stored enciphered and read back unchanged, using DataPrefabs
 * on one side and raw PlayerPrefs on the other. The fixture sets a known key and switches
 * encryption on before each test, so a test can work out the expected cipher text itself or hand
 * the stored text to the openssl command line as a second reader. Reopening the temporary store
 * between a write and a read makes the value come from what was saved. Damaged values go straight
 * into PlayerPrefs, beneath DataPrefabs, to reach the fallback to the caller's default.
 */
#include "game/economy/DataPrefabs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/services/Encryption.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TempStore.h"

using engine::PlayerPrefs;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// The same 32 bytes in hexadecimal, as the OpenSSL command line takes a key.
constexpr const char* kHexKey = "3031323334353637383961626364656630313233343536373839616263646566";

// What `openssl enc -d` makes of a stored Base64 text; nullopt when it cannot be run or
// refuses the text.
std::optional<std::string> OpensslDecrypt(const std::string& stored) {
    const testsupport::TempDir dir("mine-prefs");
    const std::string name = (dir / "stored").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before openssl opens it.
    std::ofstream(name, std::ios::binary) << stored << '\n';
    const std::string command = std::string("openssl enc -d -aes-256-ecb -K ") + kHexKey +
                                " -base64 -A -in '" + name + "' 2>/dev/null";
    std::optional<std::string> out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string text;
        char buffer[256];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        // The exit status is known once the pipe is closed. Text gathered before a failure is
        // dropped, so a refused input gives nullopt and not half a plain text.
        if (pclose(pipe) == 0) out = text;
    }
    return out;
}

class DataPrefabsTest : public testing::Test {
protected:
    void SetUp() override {
        // The key is static state shared by the whole process, so the earlier one is kept for
        // TearDown to put back.
        previousKey_ = Encryption::encryptionKey();
        Encryption::SetEncryptionKey(kKey);
        Encryption::Enable_Encryption = true;
    }
    void TearDown() override { Encryption::SetEncryptionKey(previousKey_); }
    static int ErrorLines() { return testsupport::LogCapture::Count(engine::LogLevel::Error); }

    testsupport::LogCapture log_;
    TempStore store_;
    std::string previousKey_;
};

TEST_F(DataPrefabsTest, FirstReadOfAMissingKeyStoresItsDefaultEnciphered) {
    EXPECT_FALSE(DataPrefabs::GetBool("AddSpeed", false));
    store_.Reopen();  // the default was flushed, not only written
    ASSERT_TRUE(PlayerPrefs::HasKey("AddSpeed"));
    // ECB mode mixes in no random start value, so enciphering "False" again with the same key
    // gives exactly the stored text.
    EXPECT_EQ(PlayerPrefs::GetString("AddSpeed"), Encryption::Encrypt("False", kKey));
    EXPECT_NE(PlayerPrefs::GetString("AddSpeed"), "False");
}

TEST_F(DataPrefabsTest, ValuesRoundTripThroughTheCipher) {
    DataPrefabs::SetBool("AddSpeed", true);
    DataPrefabs::SetInt("DataManager.instance.StageNum", 12);
    DataPrefabs::SetFloat("f", 0.1f);
    DataPrefabs::SetString("s", "售价 x2");
    store_.Reopen();
    EXPECT_TRUE(DataPrefabs::GetBool("AddSpeed", false));
    EXPECT_EQ(DataPrefabs::GetInt("DataManager.instance.StageNum", -1), 12);
    // Exact equality on purpose: the stored text must carry enough digits to give back the same
    // float.
    EXPECT_EQ(DataPrefabs::GetFloat("f"), 0.1f);
    EXPECT_EQ(DataPrefabs::GetString("s"), "售价 x2");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(DataPrefabsTest, TheOpensslCommandLineDeciphersWhatTheGameStored) {
    // Without the program OpensslDecrypt would return nullopt and fail the test for no fault of
    // the cipher.
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
    DataPrefabs::SetBool("AddSpeed", true);
    DataPrefabs::SetString("s", "售价 x2, a text longer than one block");
    EXPECT_EQ(OpensslDecrypt(PlayerPrefs::GetString("AddSpeed")), "True");
    EXPECT_EQ(OpensslDecrypt(PlayerPrefs::GetString("s")), "售价 x2, a text longer than one block");
}

TEST_F(DataPrefabsTest, MissingIntegerReadsAndKeepsItsDefault) {
    EXPECT_EQ(DataPrefabs::GetInt("DataManager.instance.StageNum", -1), -1);
    EXPECT_EQ(Encryption::Decrypt(PlayerPrefs::GetString("DataManager.instance.StageNum"), kKey),
              "-1");
}

TEST_F(DataPrefabsTest, StoredTextThatDoesNotReadFallsBackToTheDefault) {
    struct Case {
        const char* stored;
        const char* why;
    };
    for (const Case& c :
         {Case{"False", "stored in the clear"}, Case{"AAAAAAAAAAAAAAAAAAAAAA==", "wrong key"},
          Case{"", "deciphers, but is no integer"}}) {
        PlayerPrefs::SetString("n", c.stored);
        // Emptied for each case, so that the count below is one error line per damaged value.
        engine::Log::ClearLines();
        EXPECT_EQ(DataPrefabs::GetInt("n", 7), 7) << c.why;
        EXPECT_EQ(ErrorLines(), 1) << c.why;
    }
    // Properly enciphered, so it is the reading as a bool that fails here. The default is true
    // because a plain false could also come from a reader that ignored the default.
    PlayerPrefs::SetString("b", Encryption::Encrypt("maybe", kKey));
    EXPECT_TRUE(DataPrefabs::GetBool("b", true));
}

}  // namespace
