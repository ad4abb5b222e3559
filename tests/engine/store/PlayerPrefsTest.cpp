/*
 * Checks the key-value store behind PlayerPrefs, from plain reads and writes to damaged files,
 * failed writes and kills in the middle of a save. A set changes memory at once, Save carries the
 * changes into a SQLite file, and Open replaces memory with what the file holds; many tests go
 * round that loop and compare. The store is static and shared by the whole process, so the fixture
 * closes it around its tests. Tests that expect an error mute stderr and then count the lines the
 * log has kept. Where a test replaces bytes of the store file, it first folds the WAL into it.
 */
#include "engine/store/PlayerPrefs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "support/CountingVfs.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using P = PlayerPrefs;

// Equality of floats treats -0.0 and 0.0 as the same; comparing the bits tells them apart. memcpy
// reads them without breaking the aliasing rules.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same seed gives the same bytes on each run, so a damage test that fails can be repeated.
std::string Garbage(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

int ErrorLines() {
    int n = 0;
    for (const LogLine& line : Log::Lines())
        n += line.level == LogLevel::Error;
    return n;
}

// Lists the damaged stores that Open has put aside, one path for each: a -wal or -shm file kept
// along with its store is skipped, so that size() counts stores and not files.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(P::kFileName) + ".corrupt-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            out.push_back(entry.path());
        }
    }
    return out;
}

// Closes the store and folds what its log holds into the file, as another program's last
// connection does on closing, so that the file alone holds every save.
void CloseFolded(const fs::path& file) {
    // The store's own connection has to go first, as SQLite folds in and deletes the WAL only when
    // the last connection closes.
    P::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // sqlite3_open reads nothing yet. This query makes the connection open the WAL, without which
    // closing would leave the log as it was.
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // A missing WAL is the proof that the fold took place. A failed ASSERT here only leaves this
    // helper, and the calling test runs on.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
}

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        P::Close();
        Log::ClearLines();
    }
    // A failed ASSERT can leave a test while stderr is muted, so it is turned on again here.
    void TearDown() override {
        P::Close();
        Log::SetStderr(true);
    }
    fs::path file() const { return dir_ / P::kFileName; }
    void Reopen() {
        P::Close();
        ASSERT_TRUE(P::Open(dir_.string()));
    }

    testsupport::TempDir temp_{"mine-prefs"};
    fs::path dir_ = temp_.path();
};

TEST_F(PlayerPrefsTest, WorksInMemoryBeforeOpen) {
    EXPECT_EQ(P::Path(), "");
    P::SetInt("a", 1);
    EXPECT_EQ(P::GetInt("a"), 1);
    P::Save();
    EXPECT_EQ(P::GetInt("a"), 1);
    P::Close();
    EXPECT_FALSE(P::HasKey("a"));
}

TEST_F(PlayerPrefsTest, OpenCreatesDirectoriesAndFile) {
    const fs::path nested = dir_ / "a" / "b";
    ASSERT_TRUE(P::Open(nested.string()));
    EXPECT_EQ(P::Path(), (nested / P::kFileName).string());
    EXPECT_TRUE(fs::exists(nested / P::kFileName));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPrefsTest, WritesAreVisibleAtOnce) {
    ASSERT_TRUE(P::Open(dir_.string()));
    EXPECT_FALSE(P::HasKey("coins"));
    EXPECT_EQ(P::GetInt("coins", 5), 5);
    P::SetInt("coins", 12);
    EXPECT_TRUE(P::HasKey("coins"));
    EXPECT_EQ(P::GetInt("coins", 5), 12);
    P::SetInt("coins", 13);
    EXPECT_EQ(P::GetInt("coins"), 13);
}

TEST_F(PlayerPrefsTest, ValuesSurviveSaveCloseOpen) {
    // Values that too few printed digits or a careless conversion would spoil: signed zero, the
    // smallest denormal, the infinities. 16777217 is 2^24 + 1, which a float cannot hold, so the
    // array really has 16777216 there.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f,
                            3.14159274f};
    const char raw[] = "Grüße ⛏ \0 after a nul";
    // The explicit length keeps the nul inside the text; built from raw alone the string would
    // stop there. sizeof counts the closing nul, hence the - 1. With 5000 more bytes the value is
    // larger than a 4096-byte page.
    const std::string text = std::string(raw, sizeof raw - 1) + std::string(5000, 'z');
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("int.max", std::numeric_limits<int>::max());
    P::SetInt("int.min", std::numeric_limits<int>::min());
    P::SetInt("zero", 0);
    for (std::size_t i = 0; i < std::size(floats); ++i)
        P::SetFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the array because a NaN only has to come back as a NaN, not with the same bits.
    P::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    P::SetString("text", text);
    P::SetString("empty", "");
    P::SetString("", "empty key");
    P::Save();
    Reopen();
    EXPECT_EQ(P::GetInt("int.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(P::GetInt("int.min"), std::numeric_limits<int>::min());
    EXPECT_TRUE(P::HasKey("zero"));
    EXPECT_EQ(P::GetInt("zero", 9), 0);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(Bits(P::GetFloat("f" + std::to_string(i))), Bits(floats[i])) << floats[i];
    }
    EXPECT_TRUE(std::isnan(P::GetFloat("nan")));
    EXPECT_EQ(P::GetString("text"), text);
    EXPECT_TRUE(P::HasKey("empty"));
    EXPECT_EQ(P::GetString("empty", "default"), "");
    EXPECT_EQ(P::GetString(""), "empty key");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPrefsTest, UnsavedValuesAreLostOnClose) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("kept", 1);
    P::SetString("changed", "saved");
    P::Save();
    P::SetInt("kept", 2);
    P::SetString("changed", "unsaved");
    P::SetFloat("new", 1.5f);
    // Deletes are pending like sets: without a Save the key is back after Open, with its saved
    // value 1 and not 2.
    P::DeleteKey("kept");
    P::Close();
    EXPECT_FALSE(P::HasKey("changed"));
    ASSERT_TRUE(P::Open(dir_.string()));
    EXPECT_EQ(P::GetInt("kept"), 1);
    EXPECT_EQ(P::GetString("changed"), "saved");
    EXPECT_FALSE(P::HasKey("new"));
}

TEST_F(PlayerPrefsTest, OpenDropsUnsavedValuesOfTheStoreBefore) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("a", 1);
    ASSERT_TRUE(P::Open(dir_.string()));
    EXPECT_FALSE(P::HasKey("a"));
}

TEST_F(PlayerPrefsTest, AKeyHoldsOneType) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("k", 3);
    // A read as another type gives the caller's default and converts nothing, though 3 would fit a
    // float.
    EXPECT_EQ(P::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(P::GetString("k", "d"), "d");
    EXPECT_EQ(P::GetInt("k", 7), 3);
    P::SetString("k", "text");
    EXPECT_EQ(P::GetInt("k", 7), 7);
    EXPECT_EQ(P::GetString("k"), "text");
    P::SetFloat("f", 1.0f);
    EXPECT_EQ(P::GetInt("f", -1), -1);
    P::Save();
    Reopen();
    EXPECT_EQ(P::GetInt("k", 7), 7);
    EXPECT_EQ(P::GetString("k"), "text");
    EXPECT_EQ(P::GetInt("f", -1), -1);
    EXPECT_EQ(P::GetFloat("f"), 1.0f);
}

TEST_F(PlayerPrefsTest, DeleteKeyPersistsAfterSave) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("a", 1);
    P::SetInt("b", 2);
    P::Save();
    P::DeleteKey("a");
    P::DeleteKey("missing");
    EXPECT_FALSE(P::HasKey("a"));
    P::Save();
    Reopen();
    EXPECT_FALSE(P::HasKey("a"));
    EXPECT_EQ(P::GetInt("b"), 2);
    // Set again after a delete, in one Save.
    P::DeleteKey("b");
    // The last call wins: were the pending delete applied after the set, the key would be missing.
    P::SetInt("b", 3);
    P::Save();
    Reopen();
    EXPECT_EQ(P::GetInt("b"), 3);
}

TEST_F(PlayerPrefsTest, DeleteAllThenSaveClearsTheFile) {
    const std::string marker = "SECRET-MARKER-4f1c2e";
    ASSERT_TRUE(P::Open(dir_.string()));
    for (int i = 0; i < 50; ++i)
        P::SetString("key" + std::to_string(i), marker + std::to_string(i));
    P::Save();
    Reopen();
    ASSERT_EQ(P::All().size(), 50u);
    P::DeleteAll();
    EXPECT_TRUE(P::All().empty());
    P::Save();
    // Neither the file nor its WAL still holds a deleted value, even while open.
    std::string bytes = ReadFile(file());
    // SQLite commonly leaves old content in free pages and old log frames, where a query does not
    // show it, so the raw bytes are searched.
    if (fs::exists(file().string() + "-wal")) bytes += ReadFile(file().string() + "-wal");
    EXPECT_EQ(bytes.find(marker), std::string::npos);
    Reopen();
    EXPECT_TRUE(P::All().empty());
}

TEST_F(PlayerPrefsTest, DeleteAllKeepsLaterWrites) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("old", 1);
    P::Save();
    // The clear applies to what came before it: old goes, and new, set before the same Save,
    // stays.
    P::DeleteAll();
    P::SetInt("new", 2);
    P::Save();
    Reopen();
    ASSERT_EQ(P::All().size(), 1u);
    EXPECT_EQ(P::GetInt("new"), 2);
}

// A launch writes to the disk only what changed: nothing when the values it saves are the
// ones the file holds (as when a first-time player's launch clears the store and sets the
// same starting values again), and a close leaves the log as it is, syncing nothing.
TEST_F(PlayerPrefsTest, ALaunchWritesOnlyWhatChangedAndSyncsAtCloseOnlyWhenItWrote) {
    // Set up before the first Open, since a SQLite connection keeps the VFS it was opened with.
    testsupport::CountingVfs vfs;
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("Guide", 0);
    P::SetString("Gold", "10");
    P::SetFloat("volume", 0.5f);
    P::Save();
    P::Close();
    struct Case {
        const char* name;
        void (*play)();
        bool writes;
    };
    const Case cases[] = {
        {"nothing saved", [] {}, false},
        {"the same values saved again",
         [] {
             P::SetString("Gold", "10");
             P::SetFloat("volume", 0.5f);
             P::Save();
         },
         false},
        {"cleared and set as before",
         [] {
             P::DeleteAll();
             P::SetInt("Guide", 0);
             P::SetString("Gold", "10");
             P::SetFloat("volume", 0.5f);
             P::Save();
         },
         false},
        {"a key set and deleted before a save",
         [] {
             P::SetInt("x", 1);
             P::DeleteKey("x");
             P::Save();
         },
         false},
        {"a change saved",
         [] {
             // This case has to stay last: it leaves Gold at 11, so a later case that sets 10
             // again would be a real change.
             P::SetString("Gold", "11");
             P::Save();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(P::Open(dir_.string()));
        // Reset after Open, so that the counts cover only the case and the Close after it.
        vfs.Reset();
        c.play();
        P::Close();
        EXPECT_EQ(vfs.writes() > 0, c.writes);
        // What was written is folded into the file and synced on the way out.
        EXPECT_EQ(vfs.syncs() > 0, c.writes);
        ASSERT_TRUE(P::Open(dir_.string()));
        EXPECT_EQ(P::All().size(), 3u);
        EXPECT_EQ(P::GetFloat("volume"), 0.5f);
        EXPECT_EQ(P::GetString("Gold"), c.writes ? "11" : "10");
        P::Close();
    }
}

TEST_F(PlayerPrefsTest, AllListsKeysSorted) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("b", 2);
    P::SetString("a", "x");
    P::SetFloat("c", 0.5f);
    P::SetInt("A", 0);
    P::SetInt("aa", 1);
    auto check = [] {
        const std::vector<P::Entry> all = P::All();
        std::vector<std::string> keys;
        keys.reserve(all.size());
        for (const auto& e : all)
            keys.push_back(e.key);
        // Order is by byte value: A (65) comes before a (97), and a key comes before a longer one
        // that starts with it.
        EXPECT_EQ(keys, (std::vector<std::string>{"A", "a", "aa", "b", "c"}));
        ASSERT_EQ(all.size(), 5u);
        EXPECT_EQ(all[1].value, P::Value(std::string("x")));
        EXPECT_EQ(all[4].value, P::Value(0.5f));
    };
    check();
    P::Save();
    Reopen();
    check();
}

TEST_F(PlayerPrefsTest, KeysNeverBecomeSql) {
    // Keys with quotes, a statement end, a comment mark and SQLite's placeholder forms; each must
    // pass through as plain data, in writing and in deleting.
    const std::string evil = "x'); DROP TABLE prefs; --";
    const std::string quoted = "it's \"quoted\" ?1 :a @b $c";
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt(evil, 1);
    P::SetString(quoted, evil);
    P::Save();
    P::DeleteKey(evil);
    P::Save();
    Reopen();
    EXPECT_FALSE(P::HasKey(evil));
    EXPECT_EQ(P::GetString(quoted), evil);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPrefsTest, FileIsAWalWithoutRowidTable) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("a", 1);
    P::Save();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives the first column of the first row, or an empty string if the query fails, so a missing
    // table fails the checks below.
    auto text = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_NE(text("SELECT sql FROM sqlite_schema WHERE name = 'prefs'").find("WITHOUT ROWID"),
              std::string::npos);
    EXPECT_EQ(text("SELECT value FROM prefs WHERE key = 'a'"), "1");
    sqlite3_close(db);
}

// The brief's corrupt file: garbage bytes over the whole file.
TEST_F(PlayerPrefsTest, GarbageFileIsMovedAsideAndAFreshStoreOpens) {
    ASSERT_TRUE(P::Open(dir_.string()));
    P::SetInt("a", 1);
    P::Save();
    // Folded first: a WAL left beside the file could supply good pages in place of the garbage.
    CloseFolded(file());
    const std::string garbage = Garbage(8192, 7);
    WriteFile(file(), garbage);

    // Muting keeps the expected error out of the test output; the line is still recorded for
    // ErrorLines.
    Log::SetStderr(false);
    ASSERT_TRUE(P::Open(dir_.string()));
    Log::SetStderr(true);
    ASSERT_EQ(ErrorLines(), 1);
    EXPECT_NE(Log::Lines().back().text.find(".corrupt-"), std::string::npos)
        << Log::Lines().back().text;
    EXPECT_TRUE(P::All().empty());
    const std::vector<fs::path> moved = MovedAside(dir_);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), garbage);

    // The fresh store works and persists.
    P::SetInt("b", 2);
    P::Save();
    Log::ClearLines();
    Reopen();
    EXPECT_EQ(P::GetInt("b"), 2);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPrefsTest, DamagedPagesAreFoundAndMovedAside) {
    ASSERT_TRUE(P::Open(dir_.string()));
    for (int i = 0; i < 200; ++i)
        P::SetString("key" + std::to_string(i), std::string(100, 'v'));
    P::Save();
    CloseFolded(file());
    // Keep the 100-byte header and the schema page, ruin the table's pages.
    std::string bytes = ReadFile(file());
    ASSERT_GT(bytes.size(), 8192u);
    // The file still opens and its schema still parses, so the damage shows only when the table's
    // own pages are read.
    const std::string garbage = Garbage(bytes.size() - 4096, 11);
    bytes.replace(4096, garbage.size(), garbage);
    WriteFile(file(), bytes);

    Log::SetStderr(false);
    ASSERT_TRUE(P::Open(dir_.string()));
    Log::SetStderr(true);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(MovedAside(dir_).size(), 1u);
    EXPECT_TRUE(P::All().empty());
}

TEST_F(PlayerPrefsTest, UnexpectedSchemaIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // A sound database with the table's name but other columns. Its row has no key, type and value
    // to read, so nothing is carried over.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES('a', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Log::SetStderr(false);
    ASSERT_TRUE(P::Open(dir_.string()));
    Log::SetStderr(true);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_NE(Log::Lines().back().text.find("schema"), std::string::npos);
    EXPECT_EQ(MovedAside(dir_).size(), 1u);
    EXPECT_TRUE(P::All().empty());
}

// ---- salvage ---------------------------------------------------------------------------

// Runs SQL on the store file as another program would, leaving what it wrote in the WAL (as
// a kill would), so what reads the file has to read the WAL too.
void RawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite would otherwise checkpoint and delete the WAL on this last close, and Open would meet
    // the change in the main file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Answers a query with the first column of its first row, or with "error: " and SQLite's message
// when opening, preparing or stepping gives no row. Damage that makes a query fail can so be
// matched by text just like damage that shows up as a value.
std::string RawText(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        out = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// One flaw loses only what it touches: every row that reads is kept in a repaired store,
// each damaged key reads as its default with one line, and the damaged file is kept aside.
TEST_F(PlayerPrefsTest, OneFlawLosesOnlyWhatItTouches) {
    const std::string schema =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID";
    // Builds SQL that overwrites the stored schema text with a copy in which one bit is flipped;
    // writable_schema lets an UPDATE touch sqlite_schema. Flipping bit 0 turns D (0x44) into E
    // (0x45), e (0x65) into d (0x64) and s (0x73) into r (0x72).
    auto flipped = [&](std::size_t at, int bit) {
        std::string text = schema;
        text[at] = static_cast<char>(text[at] ^ (1 << bit));
        return "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = '" + text +
               "' WHERE name = 'prefs';";
    };
    struct Case {
        const char* name;
        std::string damage;
        std::vector<std::string> lost;  // keys that read as their defaults afterwards
        std::string stillInAside;       // a query that shows the damage in the kept file
        std::string expected;
    };
    // 1099511627776 is 2^40, above the int maximum of 2147483647. In the bad type case Dia keeps
    // its type but gets text as its value, while k3 keeps its value and gets type 7. The cases
    // that lose no key still expect the store to be put aside and repaired.
    const Case cases[] = {
        // "WITHOUT ROWID" becomes "WITHOUT ROWIE": the schema no longer parses.
        {"a flipped bit that breaks the schema",
         flipped(schema.size() - 1, 0),
         {},
         "SELECT count(*) FROM sqlite_schema",
         "malformed database schema"},
        // "value" becomes "valud": it parses, as another table.
        {"a flipped bit that renames a column",
         flipped(schema.find("value") + 4, 0),
         {},
         "SELECT count(valud) FROM prefs",
         "20"},
        // "prefs" becomes "prefr", unlike the name SQLite keeps beside the text.
        {"a flipped bit that renames the table",
         flipped(schema.find("prefs") + 4, 0),
         {},
         "SELECT count(*) FROM sqlite_schema",
         "malformed database schema"},
        {"an integer out of range",
         "UPDATE prefs SET value = 1099511627776 WHERE key = 'Dia'",
         {"Dia"},
         "SELECT value FROM prefs WHERE key = 'Dia'",
         "1099511627776"},
        {"a row of a bad type",
         "UPDATE prefs SET value = '155' WHERE key = 'Dia'; "
         "UPDATE prefs SET type = 7 WHERE key = 'k3'",
         {"Dia", "k3"},
         "SELECT value FROM prefs WHERE key = 'Dia'",
         "155"},
        {"an extra table",
         "CREATE TABLE extra(x); INSERT INTO extra VALUES(1)",
         {},
         "SELECT x FROM extra",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts from an empty directory, or the file put aside by the case before would
        // be counted again.
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        ASSERT_TRUE(P::Open(dir_.string()));
        P::SetInt("Dia", 150);
        for (int i = 0; i < 19; ++i)
            P::SetInt("k" + std::to_string(i), i);
        P::Save();
        P::Close();
        RawSql(file(), c.damage);
        // The damage sits in the WAL, so Open has to read the log to notice it.
        ASSERT_TRUE(fs::exists(file().string() + "-wal"));

        Log::ClearLines();
        Log::SetStderr(false);
        ASSERT_TRUE(P::Open(dir_.string()));
        Log::SetStderr(true);
        EXPECT_EQ(P::UnreadableKeys(), c.lost);
        // One line for each lost key, in the order of c.lost, then one that names the file put
        // aside: for Dia and k3 that makes three.
        ASSERT_EQ(ErrorLines(), static_cast<int>(c.lost.size()) + 1);
        for (std::size_t i = 0; i < c.lost.size(); ++i) {
            EXPECT_NE(Log::Lines()[i].text.find("\"" + c.lost[i] + "\""), std::string::npos)
                << Log::Lines()[i].text;
        }
        auto expectKept = [&] {
            EXPECT_EQ(P::All().size(), 20 - c.lost.size());
            const bool diaLost = std::count(c.lost.begin(), c.lost.end(), "Dia") > 0;
            EXPECT_EQ(P::GetInt("Dia", -1), diaLost ? -1 : 150);
            for (int i = 0; i < 19; ++i) {
                const std::string key = "k" + std::to_string(i);
                const bool lost = std::count(c.lost.begin(), c.lost.end(), key) > 0;
                EXPECT_EQ(P::GetInt(key, -1), lost ? -1 : i) << key;
            }
        };
        expectKept();
        const std::vector<fs::path> moved = MovedAside(dir_);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(Log::Lines().back().text.find(moved[0].string()), std::string::npos)
            << Log::Lines().back().text;
        // The damage was written to the WAL, so finding it here shows that the log's content was
        // put aside with the file.
        EXPECT_NE(RawText(moved[0], c.stillInAside).find(c.expected), std::string::npos)
            << RawText(moved[0], c.stillInAside);

        // The repaired store is sound, and keeps what is written to it.
        P::SetInt("new", 1);
        P::Save();
        Log::ClearLines();
        Reopen();
        EXPECT_EQ(ErrorLines(), 0);
        EXPECT_TRUE(P::UnreadableKeys().empty());
        EXPECT_EQ(P::GetInt("new"), 1);
        // Deleted in memory only, to bring the list back to the keys expectKept counts.
        P::DeleteKey("new");
        expectKept();
        EXPECT_EQ(RawText(file(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(MovedAside(dir_).size(), 1u);
        P::Close();
    }
}

TEST_F(PlayerPrefsTest, ADamagedPageLosesOnlyTheRowsOnIt) {
    ASSERT_TRUE(P::Open(dir_.string()));
    for (int i = 0; i < 200; ++i)
        P::SetString("key" + std::to_string(1000 + i), std::string(100, 'v') + std::to_string(i));
    P::Save();
    CloseFolded(file());
    std::string bytes = ReadFile(file());
    const std::size_t pages = bytes.size() / 4096;
    ASSERT_GE(pages, 6u);
    // A leaf page half-way through the table (page 1 holds the schema, page 2 the table's
    // root).
    const std::size_t page = pages / 2 + 1;
    bytes.replace(page * 4096, 4096, Garbage(4096, 5));
    WriteFile(file(), bytes);

    Log::SetStderr(false);
    ASSERT_TRUE(P::Open(dir_.string()));
    Log::SetStderr(true);
    ASSERT_EQ(ErrorLines(), 1);
    EXPECT_NE(Log::Lines().back().text.find("could not be read"), std::string::npos)
        << Log::Lines().back().text;
    EXPECT_EQ(MovedAside(dir_).size(), 1u);
    const std::vector<P::Entry> kept = P::All();
    // A 4096-byte page holds about 35 of these rows of nearly 120 bytes, so losing one page leaves
    // some 165. Fewer than 200 shows that rows were in fact lost.
    EXPECT_GT(kept.size(), 150u);
    EXPECT_LT(kept.size(), 200u);
    for (const P::Entry& e : kept) {
        // The key carries the index of its value: key1042 gives 1042 - 1000 = 42, so the value
        // must end in 42. A row that came back under the wrong key would show.
        const int i = std::stoi(e.key.substr(3)) - 1000;
        EXPECT_EQ(e.value, P::Value(std::string(100, 'v') + std::to_string(i))) << e.key;
    }
    // Both ends of the table are kept.
    EXPECT_TRUE(P::HasKey("key1000"));
    EXPECT_TRUE(P::HasKey("key1199"));
}

// ---- failures that are not the file's fault ------------------------------------------------

// Runs `body` in a child process as a player runs the game. Root (as in CI) passes every
// permission check, so there the child hands the directory to an unprivileged user and
// becomes that user first. The test fails when the child's checks do.
template <class Body>
void AsPlayer(const fs::path& dir, Body body) {
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            // Ownership is handed over while the process is still root; an unprivileged user could
            // not do it.
            bool ok = lchown(dir.c_str(), nobody, nobody) == 0;
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                ok = ok && lchown(entry.path().c_str(), nobody, nobody) == 0;
            // The user ID goes last, because dropping groups and changing the group need the root
            // rights it gives up.
            ok = ok && setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
            if (!ok) {
                ADD_FAILURE() << "cannot become an unprivileged user: " << std::strerror(errno);
                _exit(1);
            }
        }
        body();
        std::fflush(stdout);
        // The child's failed checks do not reach the parent's test result by themselves, so the
        // exit status carries them. _exit skips the exit handlers and destructors copied from the
        // parent; it also skips flushing stdout, which is why that is done by hand just before.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A file size limit fails every write past it, as a full disk does (root included).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which by default ends the process; ignored, the
        // write fails with an error that the store can handle.
        old_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered, as an unprivileged process can raise that one again up
        // to the hard limit.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        // Tests lift the limit early and the destructor calls this again; the flag makes the
        // second call do nothing.
        if (lifted_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_);
        lifted_ = true;
    }

private:
    rlimit saved_{};
    sighandler_t old_ = SIG_DFL;
    bool lifted_ = false;
};

void WriteGoodSave(const fs::path& dir) {
    ASSERT_TRUE(P::Open(dir.string()));
    P::SetInt("StageNumber", 3);
    P::SetString("Gold", "1234.5");
    P::SetFloat("volume", 0.25f);
    P::Save();
    // After the fold the one file holds the whole save, so a test can compare its bytes alone.
    CloseFolded(dir / P::kFileName);
}

void ExpectGoodSave(int stage) {
    EXPECT_EQ(P::GetInt("StageNumber"), stage);
    EXPECT_EQ(P::GetString("Gold"), "1234.5");
    EXPECT_EQ(P::GetFloat("volume"), 0.25f);
}

struct FailureCase {
    const char* name;
    // Makes the store unwritable (or unreadable); gives what undoes it.
    std::function<std::function<void()>(const fs::path& dir, const fs::path& file)> cause;
    // Whether the values still load. It also decides if changes made during the failure may be
    // written later.
    bool readable;
    const char* said;  // what the one line says
};

// A launch whose store cannot be written (or read) keeps the file untouched and plays on in
// memory; a readable one loads its values, and saving resumes once the cause is gone.
TEST_F(PlayerPrefsTest, AFailureThatIsNotDamageKeepsTheSave) {
    const FailureCase cases[] = {
        {"disk full",
         [](const fs::path&, const fs::path& file) -> std::function<void()> {
             // The WAL index cannot grow: the set-up fails with a disk I/O error.
             fs::remove(file.string() + "-shm");
             // Held by a shared pointer because std::function copies its callable, and a copied
             // limit would lift itself when the first copy is destroyed. The WAL index starts at
             // 32768 bytes, far over the 4096 allowed.
             auto limit = std::make_shared<FileSizeLimit>(4096);
             return [limit] { limit->Lift(); };
         },
         true, "cannot write"},
        {"read-only file",
         [](const fs::path&, const fs::path& file) -> std::function<void()> {
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
             return
                 [file] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); };
         },
         true, "cannot write"},
        {"read-only directory",
         [](const fs::path& dir, const fs::path&) -> std::function<void()> {
             // Files can still be found and opened, but SQLite cannot create a -wal or -shm file
             // beside the store.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return [dir] { fs::permissions(dir, fs::perms::owner_all); };
         },
         true, "cannot write"},
        {"unreadable file",
         [](const fs::path&, const fs::path& file) -> std::function<void()> {
             fs::permissions(file, fs::perms::none);
             return
                 [file] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); };
         },
         false, "cannot read"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        // Leaves the store closed, which the fork below needs: a SQLite connection must not be
        // carried into a child process.
        WriteGoodSave(dir_);
        const std::string before = ReadFile(file());
        AsPlayer(dir_, [&] {
            std::function<void()> undo = c.cause(dir_, file());
            Log::ClearLines();
            Log::SetStderr(false);
            EXPECT_FALSE(P::Open(dir_.string()));
            Log::SetStderr(true);
            ASSERT_EQ(ErrorLines(), 1);
            EXPECT_NE(Log::Lines().back().text.find(c.said), std::string::npos)
                << Log::Lines().back().text;
            if (c.readable) {
                ExpectGoodSave(3);
            } else {
                EXPECT_TRUE(P::All().empty());
            }
            P::SetInt("StageNumber", 4);
            P::Save();  // still failing: nothing is written, nothing is said
            EXPECT_EQ(ErrorLines(), 1);
            undo();
            // Compared after undo, since an unreadable file reads as empty until its permissions
            // are back. EXPECT_TRUE keeps the binary contents out of a failure message.
            EXPECT_TRUE(ReadFile(file()) == before) << "the file changed";
            EXPECT_TRUE(MovedAside(dir_).empty());
            P::SetInt("later", 1);
            // With the cause gone, a readable case writes both 4 and later; an unreadable one
            // still writes nothing, as its memory never saw the old values.
            P::Save();
            EXPECT_EQ(ErrorLines(), 1);
            Log::ClearLines();
            ASSERT_TRUE(P::Open(dir_.string()));
            EXPECT_EQ(ErrorLines(), 0);
            // A save read at launch is written once it can be; one that could not be read
            // is never written over.
            ExpectGoodSave(c.readable ? 4 : 3);
            EXPECT_EQ(P::HasKey("later"), c.readable);
            P::Close();
        });
    }
}

TEST_F(PlayerPrefsTest, ADiskFullDuringPlayIsSaidOnceAndTheSaveFollowsLater) {
    WriteGoodSave(dir_);
    ASSERT_TRUE(P::Open(dir_.string()));
    const std::uintmax_t size = fs::file_size(file().string() + "-wal");
    // Leaves the log 4096 bytes to grow. One page in the WAL takes 4096 plus a 24-byte frame
    // header, and the 20000-byte value needs about five pages, so the save cannot finish.
    FileSizeLimit limit(size + 4096);
    P::SetString("big", std::string(20000, 'x'));
    Log::SetStderr(false);
    for (int i = 0; i < 3; ++i)
        P::Save();
    Log::SetStderr(true);
    ASSERT_EQ(ErrorLines(), 1);
    EXPECT_NE(Log::Lines().back().text.find("tried again"), std::string::npos)
        << Log::Lines().back().text;
    limit.Lift();
    P::SetInt("StageNumber", 4);
    // The big value was not set again; it stayed pending through the failures and goes out with
    // this Save.
    P::Save();
    EXPECT_EQ(ErrorLines(), 1);
    Reopen();
    ExpectGoodSave(4);
    EXPECT_EQ(P::GetString("big"), std::string(20000, 'x'));
}

TEST_F(PlayerPrefsTest, AHeldSaveChangedMeanwhileIsNotWrittenOver) {
    WriteGoodSave(dir_);
    AsPlayer(dir_, [&] {
        // Read-only during Open alone, so the save is loaded and held in memory; the file is
        // writable again before another program changes it.
        fs::permissions(file(), fs::perms::owner_read);
        Log::SetStderr(false);
        EXPECT_FALSE(P::Open(dir_.string()));
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 9 WHERE key = 'StageNumber'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        P::SetString("Gold", "0");
        // The held values come from before the other program's update, so writing them would undo
        // it. The store refuses, adding a second line to the one from Open.
        P::Save();
        Log::SetStderr(true);
        EXPECT_EQ(ErrorLines(), 2);
        EXPECT_NE(Log::Lines().back().text.find("changed since"), std::string::npos);
        P::Save();
        EXPECT_EQ(ErrorLines(), 2);
        ASSERT_TRUE(P::Open(dir_.string()));
        EXPECT_EQ(P::GetInt("StageNumber"), 9);
        EXPECT_EQ(P::GetString("Gold"), "1234.5");
        P::Close();
    });
}

TEST_F(PlayerPrefsTest, AFileThatIsNotAFileIsLeftAlone) {
    fs::create_directories(file());  // a directory where the file should be
    WriteFile(file() / "inside", "x");
    Log::SetStderr(false);
    EXPECT_FALSE(P::Open(dir_.string()));
    Log::SetStderr(true);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(MovedAside(dir_).empty());
    EXPECT_TRUE(fs::exists(file() / "inside"));
    P::SetInt("a", 1);
    P::Save();
    EXPECT_EQ(P::GetInt("a"), 1);
    EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(PlayerPrefsTest, DirectoryThatCannotBeMadeKeepsMemoryOnly) {
    // A regular file in the middle of the path makes creating the directory fail for root as well.
    WriteFile(dir_ / "file", "x");
    Log::SetStderr(false);
    EXPECT_FALSE(P::Open((dir_ / "file" / "sub").string()));
    Log::SetStderr(true);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(P::Path(), "");
    P::SetInt("a", 1);
    EXPECT_EQ(P::GetInt("a"), 1);
}

class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // Copied, because later setenv calls can invalidate the pointer that getenv returns.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again and not left as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlayerPrefsDirectory, FollowsTheEnvironment) {
    ScopedEnv save("MINE_SAVE_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    save.Set("/saves");
    xdg.Set("/xdg");
    home.Set("/home/player");
    EXPECT_EQ(P::DefaultDirectory(), "/saves");
    // An empty variable counts as unset, so the next choice is used.
    save.Set("");
    EXPECT_EQ(P::DefaultDirectory(), "/xdg/mine");
    save.Set(nullptr);
    EXPECT_EQ(P::DefaultDirectory(), "/xdg/mine");
    // A relative XDG_DATA_HOME is passed over and the choice falls through to HOME.
    xdg.Set("relative/ignored");
    EXPECT_EQ(P::DefaultDirectory(), "/home/player/.local/share/mine");
    xdg.Set(nullptr);
    EXPECT_EQ(P::DefaultDirectory(), "/home/player/.local/share/mine");
}

// ---- crash safety ------------------------------------------------------------------------

// Generation g of the data: every key derives from g. "k<g % 8>" = g each generation, so
// the last 8 generations' keys coexist; "odd" comes and goes; and a clearing writer starts
// every 4th generation with DeleteAll and records it in "cleared-at". A torn Save, or one
// applied in part, shows as a state no single generation has.
void WriteGeneration(int g, bool clearing) {
    if (clearing && g % 4 == 0) {
        P::DeleteAll();
        P::SetInt("cleared-at", g);
    }
    P::SetInt("gen", g);
    P::SetInt("seven", g * 7);
    P::SetFloat("tenth", static_cast<float>(g) * 0.1f);
    P::SetString("big", std::string(3000, static_cast<char>('a' + g % 26)) + std::to_string(g));
    P::SetInt("k" + std::to_string(g % 8), g);
    if (g % 2)
        P::SetInt("odd", g);
    else
        P::DeleteKey("odd");
    // The one Save of a generation, so the changes above have to reach the file together or not at
    // all.
    P::Save();
}

void ExpectGeneration(int g) {
    std::vector<std::string> keys;
    for (const auto& e : P::All())
        keys.push_back(e.key);
    // 0 is what GetInt gives for a store that has never been saved, so there must be no key at
    // all.
    if (g == 0) {
        EXPECT_TRUE(keys.empty());
        return;
    }
    const int clearedAt = P::GetInt("cleared-at", 0);
    EXPECT_LE(clearedAt, g);
    std::map<std::string, int> recent;  // the k-keys generation g must hold
    // The oldest k-key left is the latest of generation 1, g - 7 and the last clear. For g = 10
    // and no clear, h runs from 3 to 10; with a clear at 8 only k0 = 8, k1 = 9 and k2 = 10 remain.
    // A clear further back than g - 7 changes nothing.
    for (int h = std::max({1, g - 7, clearedAt}); h <= g; ++h)
        recent["k" + std::to_string(h % 8)] = h;
    // Built in the sorted order that All uses, so an extra key fails the comparison as well as a
    // missing one.
    std::vector<std::string> expected = {"big"};
    if (clearedAt > 0) expected.push_back("cleared-at");
    expected.push_back("gen");
    for (const auto& [key, h] : recent)
        expected.push_back(key);
    if (g % 2) expected.push_back("odd");
    expected.push_back("seven");
    expected.push_back("tenth");
    EXPECT_EQ(keys, expected) << "generation " << g;
    for (const auto& [key, h] : recent)
        EXPECT_EQ(P::GetInt(key), h) << key;
    EXPECT_EQ(P::GetInt("seven"), g * 7);
    EXPECT_EQ(Bits(P::GetFloat("tenth")), Bits(static_cast<float>(g) * 0.1f));
    EXPECT_EQ(P::GetString("big"),
              std::string(3000, static_cast<char>('a' + g % 26)) + std::to_string(g));
    if (g % 2) {
        EXPECT_EQ(P::GetInt("odd"), g);
    }
}

TEST_F(PlayerPrefsTest, SurvivesBeingKilledWhileSaving) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int last = 0;
    for (int round = 0; round < 12; ++round) {
        // A clearing round's kills land mostly in DeleteAll's slow checkpoint; a plain
        // round's inside ordinary transactions; a pausing round's also while the store folds
        // its log in and starts it over in the pauses between runs of saves.
        const bool clearing = round % 3 == 1;
        const bool pausing = round % 3 == 2;
        // The child writes one byte after its first Save and the parent waits for it, so that each
        // kill comes when at least one new generation has been saved.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes and saves until killed; never outlives the test (nor 5 s).
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            // Different exit codes tell a failed Open (2) from a child that ran out its time (3)
            // in the status printed below.
            if (!P::Open(dir_.string())) _exit(2);
            // Goes on from the stored generation, so gen rises from round to round and the parent
            // can check that no finished save was lost.
            int g = P::GetInt("gen", 0);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            bool told = false;
            while (std::chrono::steady_clock::now() < end) {
                WriteGeneration(++g, clearing);
                if (!told) told = write(ready[1], "x", 1) == 1;
                if (pausing && g % 40 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            _exit(3);
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early;
        // with it open, read would block for good.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;  // after its first Save
        close(ready[0]);
        if (started) {
            // Up to 15 ms after the first Save, or up to 500 ms in a pausing round, which needs
            // time for its 40 ms pauses after every 40 generations.
            std::this_thread::sleep_for(
                std::chrono::microseconds(rng() % (pausing ? 500000 : 15000)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the writer died before its first Save, status " << status;
        // A child that ended by itself was not killed while saving, and the round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        Log::ClearLines();
        ASSERT_TRUE(P::Open(dir_.string())) << "round " << round;
        EXPECT_EQ(ErrorLines(), 0) << "round " << round;
        EXPECT_TRUE(MovedAside(dir_).empty());
        const int g = P::GetInt("gen", 0);
        // The first Save of the round finished before the kill, so it must be there.
        EXPECT_GT(g, last) << "round " << round;
        ExpectGeneration(g);
        last = g;
        // Closed before the next fork, as an open SQLite connection must not be shared with a
        // child.
        P::Close();
    }
}

}  // namespace
}  // namespace engine
