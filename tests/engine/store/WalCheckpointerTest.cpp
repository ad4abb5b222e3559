#include "engine/store/WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace engine::prefsfile {
namespace {

namespace fs = std::filesystem;

struct Db {
    explicit Db(const std::string& path) {
        EXPECT_EQ(
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
    }
    ~Db() { sqlite3_close_v2(db); }
    void Exec(const std::string& sql) const {
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << sqlite3_extended_errcode(db) << sqlite3_errmsg(db);
    }
    long long Count() const {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr);
        sqlite3_step(st);
        const long long n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    sqlite3* db = nullptr;
};

// Pages in the log file (its header and frame headers aside).
long long LogPages(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return ec ? 0 : static_cast<long long>(size / 4096);
}

// Commits of about two pages each, enough to pass the threshold several times over, each
// taking the write lock first as the store's saves do.
void Write(const Db& db, int commits) {
    for (int i = 0; i < commits; ++i)
        db.Exec("BEGIN IMMEDIATE; INSERT INTO t(v) VALUES(randomblob(6000)); COMMIT");
}

TEST(WalCheckpointer, FoldsTheLogInOnItsOwnThreadSoTheLogStartsOverInsteadOfGrowing) {
    testsupport::TempDir dir("mine-wal");
    const std::string path = (dir.path() / "store.sqlite3").string();
    Db writer(path);
    writer.Exec("CREATE TABLE t(v BLOB)");
    WalCheckpointer checkpointer(path, writer.db);
    ASSERT_TRUE(checkpointer.offThread());

    int checkpoints = 0;
    for (int round = 0; round < 4; ++round) {
        Write(writer, WalCheckpointer::kPages);
        checkpoints = checkpointer.Settle();
    }
    EXPECT_GE(checkpoints, 2);
    // Each round writes twice the threshold or more; with the log folded in between, the
    // writer starts it over from its beginning, so it never holds all four rounds.
    EXPECT_LT(LogPages(path), 4 * WalCheckpointer::kPages);
    EXPECT_EQ(writer.Count(), 4 * WalCheckpointer::kPages);

    // A connection that reads the file alone, ignoring the log, sees the folded-in rows.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &file,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT count(*) FROM t", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_GT(sqlite3_column_int64(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close_v2(file);
}

TEST(WalCheckpointer, WithNoSecondConnectionTheWriterKeepsItsOwnCheckpoints) {
    testsupport::TempDir dir("mine-wal");
    const std::string path = (dir.path() / "store.sqlite3").string();
    Db writer(path);
    writer.Exec("CREATE TABLE t(v BLOB)");
    // A path that cannot be opened: the checkpoints stay with the writer.
    WalCheckpointer checkpointer((dir.path() / "missing" / "x").string(), writer.db);
    EXPECT_FALSE(checkpointer.offThread());
    Write(writer, 1500);
    EXPECT_EQ(checkpointer.Settle(), 0);
    // SQLite's own checkpoints at 1000 pages kept the log from growing past them.
    EXPECT_LT(LogPages(path), 1100);
}

}  // namespace
}  // namespace engine::prefsfile
