// The preference store's SQLite file, for PlayerPrefs: opening it for writing or for reading
// only, checking it, telling damage from a failure that is not the file's fault, reading what
// a damaged file still holds, and putting a repaired file in its place.
//
// Damage is what SQLite proves: SQLITE_CORRUPT, SQLITE_NOTADB, a failed integrity check, or
// a file whose schema or rows the store never writes (other text in the schema, an extra
// table, a value outside its type). Anything else (no space, an I/O error, a read-only or
// unreadable file or directory, a file busy elsewhere) is a failure: the file is not touched.
#pragma once

#include <sqlite3.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"

namespace engine::prefsfile {

using Values = std::map<std::string, PlayerPrefs::Value, std::less<>>;

enum class Outcome { Ok, Damaged, Failed };

// A saved row that cannot be read, and why.
struct BadRow {
    std::string key;
    std::string why;
};

struct Loaded {
    Outcome outcome = Outcome::Ok;
    std::string reason;           // why it is not Ok
    Values values;                // the rows that read
    std::vector<BadRow> badRows;  // rows dropped, by key
    bool rowsLost = false;        // rows whose keys are unknown could not be read
};

// Owns one connection.
class Connection {
public:
    Connection() = default;
    explicit Connection(sqlite3* db) : db_(db) {}
    Connection(Connection&& other) noexcept : db_(other.Release()) {}
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* Release();
    // Closing folds a WAL into its file when it can.
    void Close();

private:
    sqlite3* db_ = nullptr;
};

// How long an open waits for another process that holds the file, in milliseconds.
constexpr int kBusyMs = 2000;

// Opens `path` for reading and writing in WAL mode and loads it; the file is made (with an
// empty table) only when `create`; a lock held elsewhere is waited for `busyMs`. Gives the
// connection when the file is Ok (ready for WriteChanges) or Damaged (for ReadSalvage and Replace);
// none when it Failed.
Connection OpenForWriting(const std::string& path, bool create, Loaded& out, int busyMs = kBusyMs);

// Loads `path` without writing anything to it or next to it: a damaged file gives what
// ReadSalvage reads. Failed when it cannot be read at all.
Loaded ReadOnly(const std::string& path);

// Reads every row a damaged file still holds, whatever its schema text says, into
// out.values (replacing them), with the rows that do not read in out.badRows. Works on a
// copy in memory: the file is not changed.
void ReadSalvage(sqlite3* db, Loaded& out);

// Closes the damaged file's connection, writes `values` to a new file, keeps the damaged
// file (with its WAL) as `aside` and puts the new file in its place. A kill at any moment
// leaves either the damaged or the new file under `path`. False (with `why`) when it cannot,
// the damaged file then still in place.
bool Replace(const std::string& path, Connection& damaged, const Values& values, std::string& aside,
             std::string& why);

// Writes the changed keys (`dirty`, after deleting every row when `clearAll`) in one
// transaction; false (rolled back, with `error`) on any failure.
bool WriteChanges(sqlite3* db, const Values& values, std::span<const std::string> dirty,
                  bool clearAll, std::string& error);

// Whether two values are the same, of one type (floats compared bit for bit).
bool SameValue(const PlayerPrefs::Value& a, const PlayerPrefs::Value& b);
// Whether two loads hold the same keys and values.
bool SameValues(const Values& a, const Values& b);

}  // namespace engine::prefsfile
