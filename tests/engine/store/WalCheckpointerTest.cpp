#include "engine/store/WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/CountingVfs.h"
#include "support/TempDir.h"

namespace engine::prefsfile {
namespace {

namespace fs = std::filesystem;

struct Db {
    explicit Db(const std::string& path) {
        EXPECT_EQ(
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
        // As the store's writer: a lock held elsewhere is waited for.
        sqlite3_busy_timeout(db, 2000);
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

// The file alone, read as unchanging (its log ignored): how many rows it holds.
long long RowsInFileAlone(const std::string& path) {
    sqlite3* file = nullptr;
    long long n = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &file,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(file, "SELECT count(*) FROM t", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(file);
    return n;
}

TEST(WalCheckpointerThread, FoldsAndStartsTheLogOverWithoutTheWriterEverSyncing) {
    testsupport::CountingVfs vfs;
    testsupport::TempDir dir("mine-wal");
    const std::string path = (dir.path() / "store.sqlite3").string();
    Db writer(path);
    writer.Exec("CREATE TABLE t(v BLOB)");
    WalCheckpointer checkpointer(path, writer.db);
    ASSERT_TRUE(checkpointer.offThread());
    vfs.Reset();  // the table's creation wrote the first log header

    int runs = 0;
    for (int round = 0; round < 4; ++round) {
        // Each round passes the fold threshold twice over, then pauses.
        Write(writer, WalCheckpointer::kPages);
        runs = checkpointer.Settle();
        // Started over in the pause and cut back: the log never holds all the rounds.
        EXPECT_LT(LogPages(path), 2 * WalCheckpointer::kPages) << "round " << round;
    }
    EXPECT_GE(runs, 4);
    EXPECT_EQ(writer.Count(), 4 * WalCheckpointer::kPages);
    // Folding, starting over and their syncs all ran away from the writer's thread.
    EXPECT_EQ(vfs.syncs(), 0);
    EXPECT_GT(RowsInFileAlone(path), 3 * WalCheckpointer::kPages);
}

TEST(WalCheckpointerThread, ALogThatNeverPausesIsStartedOverAllTheSame) {
    testsupport::TempDir dir("mine-wal");
    const std::string path = (dir.path() / "store.sqlite3").string();
    Db writer(path);
    writer.Exec("CREATE TABLE t(v BLOB)");
    WalCheckpointer checkpointer(path, writer.db);
    ASSERT_TRUE(checkpointer.offThread());
    long long most = 0;
    const int commits = 3 * WalCheckpointer::kMaxPages / 2;  // some three times the cap
    for (int i = 0; i < commits; ++i) {
        Write(writer, 1);
        most = std::max(most, LogPages(path));
    }
    EXPECT_LT(most, 2 * WalCheckpointer::kMaxPages);
    EXPECT_EQ(writer.Count(), commits);
}

TEST(WalCheckpointer, TruncateEmptiesTheLogThatAFoldLeftPinned) {
    testsupport::TempDir dir("mine-wal");
    const std::string path = (dir.path() / "store.sqlite3").string();
    Db writer(path);
    writer.Exec("CREATE TABLE t(v BLOB)");
    WalCheckpointer checkpointer(path, writer.db);
    // Past the fold threshold, and no pause for the log to start over in.
    Write(writer, WalCheckpointer::kPages);
    EXPECT_TRUE(checkpointer.Truncate());
    std::error_code ec;
    EXPECT_EQ(fs::file_size(path + "-wal", ec), 0u);
    EXPECT_EQ(RowsInFileAlone(path), WalCheckpointer::kPages);
    // Saving and folding go on afterwards.
    Write(writer, WalCheckpointer::kPages);
    checkpointer.Settle();
    EXPECT_EQ(writer.Count(), 2 * WalCheckpointer::kPages);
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
