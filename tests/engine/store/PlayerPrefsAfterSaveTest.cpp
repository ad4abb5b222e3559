/*
 * Checks that the hook set with SetAfterSave runs after a Save that wrote something, at a point
 * where the saved value is already in the store file itself. The hook copies that file without its
 * WAL and reads the key from the copy, so a value still only in the log would not be seen.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "support/TempStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What a copy of the store file alone (no WAL beside it) holds under `key`, or "".
std::string ValueInCopyOfFile(const std::string& key) {
    const fs::path copy = fs::path(PlayerPrefs::Path()).parent_path() / "copy.sqlite3";
    // copy_file throws when its target exists, and the hook makes this copy twice in one test.
    fs::remove(copy);
    fs::copy_file(PlayerPrefs::Path(), copy);
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

TEST(PlayerPrefsAfterSave, TheHookSeesEverySavedValueInTheFileItself) {
    TempStore store;
    int calls = 0;
    std::string seen;
    PlayerPrefs::SetAfterSave([&] {
        ++calls;
        seen = ValueInCopyOfFile("Gold");
    });
    PlayerPrefs::SetString("Gold", "1250");
    PlayerPrefs::Save();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "1250");

    PlayerPrefs::Save();  // nothing changed: nothing written, nothing to persist
    EXPECT_EQ(calls, 1);

    PlayerPrefs::SetString("Gold", "99");
    PlayerPrefs::Save();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, "99");

    // The hook holds references to this test's locals, so it must be gone before they are; the
    // count then stays at 2.
    PlayerPrefs::SetAfterSave(nullptr);
    PlayerPrefs::SetString("Gold", "7");
    PlayerPrefs::Save();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
