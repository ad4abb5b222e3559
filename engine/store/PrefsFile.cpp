#include "engine/store/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace engine::prefsfile {
namespace {

namespace fs = std::filesystem;

// The one table. Its text is compared as stored in sqlite_schema (SQLite keeps the CREATE
// statement verbatim), so any other text counts as damage.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr int kSchemaVersion = 1;
// More rows than any store of the game holds; bounds a scan of a damaged table.
constexpr int kMaxSalvagedRows = 1 << 20;

// The `type` column. The `value` column has no declared type, so every value keeps the
// storage class it was bound with: INTEGER, REAL (a float widened to double is exact) or TEXT.
enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string DbMessage(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SetResult(Loaded& out, Outcome outcome, std::string reason) {
    out.outcome = outcome;
    out.reason = std::move(reason);
}

// Records a failed SQLite call as damage or as a failure, by what SQLite says.
void SetError(Loaded& out, sqlite3* db, int rc, const std::string& what) {
    SetResult(out, IsDamage(rc) ? Outcome::Damaged : Outcome::Failed,
              what + ": " + DbMessage(db, rc));
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a one-row, one-column query (a pragma) and gives its text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int* rcOut) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st.stmt);
    *rcOut = rc;
    if (rc != SQLITE_ROW) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(st.stmt, 0);
    *rcOut = SQLITE_OK;
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

std::string ColumnText(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return std::string(t ? reinterpret_cast<const char*>(t) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
}

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

// Reads one row of the table into `out`: a value, or a bad row when its type and value do
// not match (or an integer does not fit in 32 bits).
void ReadRow(sqlite3_stmt* st, Loaded& out) {
    std::string key = ColumnText(st, 0);
    const int typeStorage = sqlite3_column_type(st, 1);
    const sqlite3_int64 type = sqlite3_column_int64(st, 1);
    const int storage = sqlite3_column_type(st, 2);
    if (typeStorage == SQLITE_INTEGER && type == kTypeInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out.values[std::move(key)] = static_cast<int>(v);
        } else {
            out.badRows.push_back(
                {std::move(key), "the integer " + std::to_string(v) + " does not fit in 32 bits"});
        }
    } else if (typeStorage == SQLITE_INTEGER && type == kTypeFloat && storage == SQLITE_FLOAT) {
        out.values[std::move(key)] = static_cast<float>(sqlite3_column_double(st, 2));
    } else if (typeStorage == SQLITE_INTEGER && type == kTypeFloat && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        out.values[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
    } else if (typeStorage == SQLITE_INTEGER && type == kTypeString &&
               (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        const void* data = storage == SQLITE_TEXT
                               ? static_cast<const void*>(sqlite3_column_text(st, 2))
                               : sqlite3_column_blob(st, 2);
        const int n = sqlite3_column_bytes(st, 2);
        out.values[std::move(key)] =
            std::string(data ? static_cast<const char*>(data) : "", static_cast<std::size_t>(n));
    } else {
        const std::string typeText =
            typeStorage == SQLITE_INTEGER ? std::to_string(type) : ColumnText(st, 1);
        out.badRows.push_back(
            {std::move(key), std::string(StorageName(storage)) + " under type " + typeText});
    }
}

// Reads the table's rows in key order; on damage part-way, reads from the other end too,
// up to the rows already read. Gives the SQLite code that ended the scans (SQLITE_DONE when
// every row was read).
int ReadRows(sqlite3* db, Loaded& out, bool bothEnds) {
    std::string last;
    int rc = SQLITE_DONE;
    {
        Statement st;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st.stmt,
                                nullptr);
        if (rc != SQLITE_OK) return rc;
        int n = 0;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW && n++ < kMaxSalvagedRows) {
            last = ColumnText(st.stmt, 0);
            ReadRow(st.stmt, out);
        }
        if (rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_DONE || !bothEnds) return rc;
    const int first = rc;
    Statement st;
    if (sqlite3_prepare_v2(db,
                           "SELECT key, type, value FROM prefs WHERE key > ?1 ORDER BY key DESC",
                           -1, &st.stmt, nullptr) != SQLITE_OK) {
        return first;
    }
    sqlite3_bind_text64(st.stmt, 1, last.data(), last.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    for (int n = 0; sqlite3_step(st.stmt) == SQLITE_ROW && n < kMaxSalvagedRows; ++n)
        ReadRow(st.stmt, out);
    return first;
}

// Checks the schema (creating it in an empty file when writing) and the file's integrity,
// then loads every row.
void Load(sqlite3* db, bool writing, Loaded& out) {
    int rc = 0;
    if (writing) {
        auto mode = QueryText(db, "PRAGMA journal_mode=WAL", &rc);
        if (!mode) return SetError(out, db, rc, "cannot set WAL mode");
        if (*mode != "wal")
            return SetResult(out, Outcome::Failed, "journal mode is \"" + *mode + "\", not wal");
        if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
            return SetError(out, db, rc, "cannot set synchronous");
        // Deleted values are overwritten, so DeleteAll + Save leaves none of them in the file.
        if ((rc = Exec(db, "PRAGMA secure_delete=ON")) != SQLITE_OK)
            return SetError(out, db, rc, "cannot set secure_delete");
    }

    auto version = QueryText(db, "PRAGMA user_version", &rc);
    if (!version) return SetError(out, db, rc, "cannot read the schema version");

    std::vector<std::pair<std::string, std::string>> objects;  // name, sql
    {
        Statement st;
        rc = sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema", -1, &st.stmt, nullptr);
        if (rc != SQLITE_OK) return SetError(out, db, rc, "cannot read the schema");
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            objects.emplace_back(ColumnText(st.stmt, 0), ColumnText(st.stmt, 1));
        if (rc != SQLITE_DONE) return SetError(out, db, rc, "cannot read the schema");
    }

    if (objects.empty() && *version == "0") {
        if (!writing) return SetResult(out, Outcome::Ok, "");
        // A new file: create the table and stamp the version in one transaction.
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                "; COMMIT;";
        if ((rc = Exec(db, sql.c_str())) != SQLITE_OK) {
            SetError(out, db, rc, "cannot create the table");
            Exec(db, "ROLLBACK");
        }
        return;
    }
    if (*version != std::to_string(kSchemaVersion) || objects.size() != 1 ||
        objects[0].first != "prefs" || objects[0].second != kCreateTable) {
        return SetResult(out, Outcome::Damaged,
                         "unexpected schema (version " + *version + ", " +
                             std::to_string(objects.size()) + " schema objects)");
    }

    // Cheap for a preference file, and it finds damaged pages that plain reads could miss.
    auto check = QueryText(db, "PRAGMA quick_check", &rc);
    if (!check) return SetError(out, db, rc, "integrity check failed");
    if (*check != "ok")
        return SetResult(out, Outcome::Damaged, "integrity check failed: " + *check);

    rc = ReadRows(db, out, false);
    if (rc != SQLITE_DONE) return SetError(out, db, rc, "cannot read the values");
    if (!out.badRows.empty()) {
        SetResult(out, Outcome::Damaged,
                  std::to_string(out.badRows.size()) + " unreadable value" +
                      (out.badRows.size() == 1 ? "" : "s"));
    }
}

bool WalHasContent(const std::string& path) {
    struct stat st {};
    return ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

// A URI for `path` (SQLite reads "%", "?" and "#" in one as escapes and separators).
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789abcdef";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

Connection OpenRaw(const std::string& name, int flags, int busyMs, Loaded& out) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    Connection conn(db);
    if (rc != SQLITE_OK) {
        SetError(out, db, rc, "cannot open");
        return Connection();
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    return conn;
}

// Points the first table of a copied file at the store's own schema and drops every other
// schema object, so its rows read whatever the schema text had become.
bool RepairSchema(sqlite3* db) {
    if (Exec(db, "PRAGMA writable_schema=ON") != SQLITE_OK) return false;
    sqlite3_int64 chosen = -1;
    {
        // The table is named "prefs" unless that name is what was damaged; then the store's
        // table is the oldest one (the lowest root page).
        Statement st;
        if (sqlite3_prepare_v2(db,
                               "SELECT rowid FROM sqlite_schema WHERE rootpage > 1 "
                               "ORDER BY name = 'prefs' DESC, type = 'table' DESC, rootpage "
                               "LIMIT 1",
                               -1, &st.stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(st.stmt) != SQLITE_ROW) {
            return false;
        }
        chosen = sqlite3_column_int64(st.stmt, 0);
    }
    Statement update, drop;
    if (sqlite3_prepare_v2(db,
                           "UPDATE sqlite_schema SET type = 'table', name = 'prefs', "
                           "tbl_name = 'prefs', sql = ?2 WHERE rowid = ?1",
                           -1, &update.stmt, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM sqlite_schema WHERE rowid <> ?1", -1, &drop.stmt,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_bind_int64(update.stmt, 1, chosen);
    sqlite3_bind_text(update.stmt, 2, kCreateTable, -1, SQLITE_STATIC);
    sqlite3_bind_int64(drop.stmt, 1, chosen);
    if (sqlite3_step(update.stmt) != SQLITE_DONE || sqlite3_step(drop.stmt) != SQLITE_DONE)
        return false;
    return Exec(db, "PRAGMA writable_schema=RESET") == SQLITE_OK;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Gives `from` a second name `to` (a copy where hard links are not to be had).
bool KeepAs(const std::string& from, const std::string& to, std::string& why) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || !SyncPath(to, O_RDONLY)) {
        why = "cannot keep \"" + from + "\" as \"" + to +
              "\": " + (ec ? ec.message() : std::string(std::strerror(errno)));
        fs::remove(to, ec);
        return false;
    }
    return true;
}

void RemoveWithJournals(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(path + suffix, ec);
}

// Writes `values` into a new file at `path`, in WAL mode like the store's own files.
bool WriteFresh(const std::string& path, const Values& values, std::string& why) {
    Loaded created;
    Connection conn = OpenForWriting(path, true, created);
    if (created.outcome != Outcome::Ok) {
        why = created.reason;
        return false;
    }
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values)
        keys.push_back(key);
    // FULL: the checkpoint made when it closes reaches the disk before the file is renamed.
    if (Exec(conn.get(), "PRAGMA synchronous=FULL") != SQLITE_OK ||
        !WriteChanges(conn.get(), values, keys, false, why)) {
        if (why.empty()) why = DbMessage(conn.get(), sqlite3_errcode(conn.get()));
        return false;
    }
    conn.Close();
    if (WalHasContent(path)) {
        why = "cannot fold the new file's log into it";
        return false;
    }
    return true;
}

void BindKey(sqlite3_stmt* st, int index, const std::string& key) {
    sqlite3_bind_text64(st, index, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = other.Release();
    }
    return *this;
}

sqlite3* Connection::Release() {
    sqlite3* db = db_;
    db_ = nullptr;
    return db;
}

void Connection::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

Connection OpenForWriting(const std::string& path, bool create, Loaded& out, int busyMs) {
    out = Loaded{};
    Connection conn =
        OpenRaw(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), busyMs, out);
    if (!conn) return conn;
    if (sqlite3_db_readonly(conn.get(), "main") == 1) {
        SetResult(out, Outcome::Failed, "the file is read-only");
        return Connection();
    }
    Load(conn.get(), true, out);
    if (out.outcome == Outcome::Failed) return Connection();
    return conn;
}

Loaded ReadOnly(const std::string& path) {
    Loaded out;
    const bool hadIndex = Exists(path + "-shm");
    Connection conn;
    if (!WalHasContent(path)) {
        // With no log to replay the file alone holds every value. Read as unchanging, it needs
        // no lock and no index beside it, which a read-only directory or a full disk refuses.
        conn = OpenRaw(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                       kBusyMs, out);
    } else {
        conn = OpenRaw(path, SQLITE_OPEN_READONLY, kBusyMs, out);
    }
    if (conn) Load(conn.get(), false, out);
    if (out.outcome == Outcome::Damaged) ReadSalvage(conn.get(), out);
    if (out.outcome == Outcome::Failed) out.values.clear();
    conn.Close();
    // Replaying a log makes the index when it is missing, with the permissions of the file
    // read: left behind, a read-only one would stop every later write.
    if (!hadIndex) {
        std::error_code ec;
        fs::remove(path + "-shm", ec);
    }
    return out;
}

void ReadSalvage(sqlite3* db, Loaded& out) {
    out.values.clear();
    out.badRows.clear();
    out.rowsLost = false;
    // With the schema's errors ignored, the pages can be copied whatever its text says.
    Exec(db, "PRAGMA writable_schema=ON");
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(db, "main", &size, 0);
    Exec(db, "PRAGMA writable_schema=OFF");
    if (!image || size < 100) {
        sqlite3_free(image);
        out.rowsLost = true;
        return;
    }
    // The copy lives in memory, which keeps no WAL: mark it as a rollback-journal file.
    image[18] = 1;
    image[19] = 1;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        sqlite3_free(image);
        out.rowsLost = true;
        return;
    }
    Connection copy(raw);
    if (sqlite3_deserialize(raw, "main", image, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
            SQLITE_OK ||
        !RepairSchema(raw)) {
        out.rowsLost = true;
        return;
    }
    if (ReadRows(raw, out, true) != SQLITE_DONE) out.rowsLost = true;
}

bool Replace(const std::string& path, Connection& damaged, const Values& values, std::string& aside,
             std::string& why) {
    damaged.Close();
    const std::string fresh = path + ".new";
    RemoveWithJournals(fresh);
    if (!WriteFresh(fresh, values, why)) {
        RemoveWithJournals(fresh);
        return false;
    }
    aside = path + ".corrupt-" + Timestamp();
    for (int n = 1; Exists(aside) && n < 1000; ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    std::vector<std::string> kept;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        if (!Exists(path + suffix)) continue;
        if (!KeepAs(path + suffix, aside + suffix, why)) {
            std::error_code ec;
            for (const std::string& k : kept)
                fs::remove(k, ec);
            RemoveWithJournals(fresh);
            return false;
        }
        kept.push_back(aside + suffix);
    }
    // The damaged file's log and index must not be replayed into the new file. The log is
    // kept aside, and what it held is in the new file.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal", "-shm"})
        fs::remove(path + suffix, ec);
    fs::rename(fresh, path, ec);
    if (ec) {
        why = "cannot put the new file in place: " + ec.message();
        RemoveWithJournals(fresh);
        return false;
    }
    fs::remove(fresh + "-shm", ec);
    SyncPath(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string(),
             O_RDONLY | O_DIRECTORY);
    return true;
}

bool WriteChanges(sqlite3* db, const Values& values, std::span<const std::string> dirty,
                  bool clearAll, std::string& error) {
    auto fail = [&](int rc, const char* what) {
        error = std::string(what) + ": " + DbMessage(db, rc);
        return false;
    };
    Statement upsert, remove, removeAll;
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                "value = excluded.value",
                                -1, &upsert.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    rc = sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &removeAll.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");

    if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, "begin");
    auto rollback = [&](int code, const char* what) {
        fail(code, what);
        Exec(db, "ROLLBACK");
        return false;
    };
    if (clearAll && (rc = sqlite3_step(removeAll.stmt)) != SQLITE_DONE)
        return rollback(rc, "delete all");
    for (const std::string& key : dirty) {
        auto it = values.find(key);
        sqlite3_stmt* st = it == values.end() ? remove.stmt : upsert.stmt;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        BindKey(st, 1, key);
        if (it != values.end()) {
            const PlayerPrefs::Value& v = it->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, kTypeInt);
                sqlite3_bind_int64(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, kTypeFloat);
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, kTypeString);
                sqlite3_bind_text64(st, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if ((rc = sqlite3_step(st)) != SQLITE_DONE) return rollback(rc, "write");
    }
    if ((rc = Exec(db, "COMMIT")) != SQLITE_OK) return rollback(rc, "commit");
    return true;
}

// A float's bits (the browser's standard library has no std::bit_cast yet).
static std::uint32_t Bits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool SameValue(const PlayerPrefs::Value& a, const PlayerPrefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return Bits(*f) == Bits(std::get<float>(b));
    return a == b;
}

bool SameValues(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    }
    return true;
}

}  // namespace engine::prefsfile
