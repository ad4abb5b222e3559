#include "engine/store/PlayerPrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The one table. Its text is compared as stored in sqlite_schema (SQLite keeps the CREATE
// statement verbatim), so any other layout counts as an unexpected schema.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr int kSchemaVersion = 1;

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

// Why opening failed: `movable` when the file itself is at fault (unreadable, corrupt, wrong
// schema), so moving it aside and starting afresh is the cure; not when it is only busy.
struct OpenError {
    std::string reason;
    bool movable = true;
};

std::string DbMessage(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

bool IsTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

struct State {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, PlayerPrefs::Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys changed or deleted since the last Save
    bool clearAll = false;                     // DeleteAll() since the last Save
    std::function<void()> afterSave;
};

State& S() {
    static State state;
    return state;
}

void CloseDb(State& s) {
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.path.clear();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
}

// Runs SQL that returns no rows the caller needs.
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

std::optional<OpenError> Fail(sqlite3* db, int rc, const std::string& what) {
    return OpenError{what + ": " + DbMessage(db, rc), !IsTransient(rc)};
}

// Checks the schema (creating it in an empty file) and the file's integrity, then loads
// every row into `values`.
std::optional<OpenError> LoadDb(sqlite3* db,
                                std::map<std::string, PlayerPrefs::Value, std::less<>>& values) {
    int rc = 0;
    auto mode = QueryText(db, "PRAGMA journal_mode=WAL", &rc);
    if (!mode) return Fail(db, rc, "cannot set WAL mode");
    if (*mode != "wal") return OpenError{"journal mode is \"" + *mode + "\", not wal", false};
    if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return Fail(db, rc, "cannot set synchronous");
    // Deleted values are overwritten, so DeleteAll + Save leaves none of them in the file.
    if ((rc = Exec(db, "PRAGMA secure_delete=ON")) != SQLITE_OK)
        return Fail(db, rc, "cannot set secure_delete");

    auto version = QueryText(db, "PRAGMA user_version", &rc);
    if (!version) return Fail(db, rc, "cannot read the schema version");

    std::vector<std::pair<std::string, std::string>> objects;  // name, sql
    {
        Statement st;
        rc = sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema", -1, &st.stmt, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the schema");
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            auto col = [&](int i) {
                const unsigned char* t = sqlite3_column_text(st.stmt, i);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            objects.emplace_back(col(0), col(1));
        }
        if (rc != SQLITE_DONE) return Fail(db, rc, "cannot read the schema");
    }

    if (objects.empty() && *version == "0") {
        // A new file: create the table and stamp the version in one transaction.
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                "; COMMIT;";
        if ((rc = Exec(db, sql.c_str())) != SQLITE_OK) {
            const std::optional<OpenError> error = Fail(db, rc, "cannot create the table");
            Exec(db, "ROLLBACK");
            return error;
        }
        return std::nullopt;
    }
    if (*version != std::to_string(kSchemaVersion) || objects.size() != 1 ||
        objects[0].first != "prefs" || objects[0].second != kCreateTable) {
        return OpenError{"unexpected schema (version " + *version + ", " +
                         std::to_string(objects.size()) + " schema objects)"};
    }

    // Cheap for a preference file, and it finds damaged pages that plain reads could miss.
    auto check = QueryText(db, "PRAGMA quick_check", &rc);
    if (!check) return Fail(db, rc, "integrity check failed");
    if (*check != "ok") return OpenError{"integrity check failed: " + *check};

    Statement st;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the values");
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 0)));
        const int type = sqlite3_column_int(st.stmt, 1);
        const int storage = sqlite3_column_type(st.stmt, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st.stmt, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return OpenError{"int value out of range for key \"" + key + "\""};
            values[std::move(key)] = static_cast<int>(v);
        } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
            values[std::move(key)] = static_cast<float>(sqlite3_column_double(st.stmt, 2));
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            values[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
        } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const void* data = storage == SQLITE_TEXT
                                   ? static_cast<const void*>(sqlite3_column_text(st.stmt, 2))
                                   : sqlite3_column_blob(st.stmt, 2);
            const int n = sqlite3_column_bytes(st.stmt, 2);
            values[std::move(key)] = std::string(data ? static_cast<const char*>(data) : "",
                                                 static_cast<std::size_t>(n));
        } else {
            return OpenError{"bad row for key \"" + key + "\" (type " + std::to_string(type) +
                             ", storage " + std::to_string(storage) + ")"};
        }
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "cannot read the values");
    return std::nullopt;
}

std::optional<OpenError> OpenDb(const std::string& path, sqlite3** out,
                                std::map<std::string, PlayerPrefs::Value, std::less<>>& values) {
    values.clear();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::optional<OpenError> error;
    if (rc != SQLITE_OK) {
        error = Fail(db, rc, "cannot open");
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        error = OpenError{"the file is read-only"};
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        error = LoadDb(db, values);
    }
    if (error) {
        sqlite3_close_v2(db);
        values.clear();
        return error;
    }
    *out = db;
    return std::nullopt;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Renames the store file (and its WAL, which belongs to it) to a `.corrupt-<timestamp>`
// name and drops the shared-memory index. Gives the new name, or "" when it cannot.
std::string MoveAside(const std::string& path, std::string& why) {
    std::string target = path + ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) {
        target = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    // A stale WAL must not be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) fs::remove(path + suffix, ec);
    }
    fs::remove(path + "-shm", ec);
    return target;
}

void BindKey(sqlite3_stmt* st, int index, const std::string& key) {
    sqlite3_bind_text64(st, index, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Writes the pending changes in one transaction; false (rolled back) on any failure.
bool WriteChanges(State& s, std::string& error) {
    sqlite3* db = s.db;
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
    if (s.clearAll && (rc = sqlite3_step(removeAll.stmt)) != SQLITE_DONE)
        return rollback(rc, "delete all");
    for (const std::string& key : s.dirty) {
        auto it = s.values.find(key);
        sqlite3_stmt* st = it == s.values.end() ? remove.stmt : upsert.stmt;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        BindKey(st, 1, key);
        if (it != s.values.end()) {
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

void Put(std::string_view key, PlayerPrefs::Value value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

template <class T, class D>
T GetAs(std::string_view key, D defaultValue) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return T(defaultValue);
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T(defaultValue);
}

}  // namespace

bool PlayerPrefs::Open(const std::string& directory) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseDb(s);

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot create the directory \"" + directory +
                   "\": " + ec.message() + "; keeping preferences in memory only");
        return false;
    }
    const std::string path = (fs::path(directory) / kFileName).string();

    std::optional<OpenError> error = OpenDb(path, &s.db, s.values);
    if (error && error->movable) {
        std::string why;
        const std::string moved = MoveAside(path, why);
        if (moved.empty()) {
            Log::Error("PlayerPrefs: \"" + path + "\" is unusable (" + error->reason +
                       ") and cannot be moved aside (" + why +
                       "); keeping preferences in memory only");
            return false;
        }
        Log::Error("PlayerPrefs: \"" + path + "\" is unusable (" + error->reason +
                   "); moved it to \"" + moved + "\" and started a fresh store");
        error = OpenDb(path, &s.db, s.values);
    }
    if (error) {
        Log::Error("PlayerPrefs: cannot open \"" + path + "\" (" + error->reason +
                   "); keeping preferences in memory only");
        s.db = nullptr;
        return false;
    }
    s.path = path;
    return true;
}

void PlayerPrefs::Close() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseDb(s);
}

std::string PlayerPrefs::DefaultDirectory() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string dir = env("MINE_SAVE_DIR"); !dir.empty()) return dir;
    // The XDG base directory rules say a relative $XDG_DATA_HOME is invalid and is to be ignored.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/mine";
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = ".";
    return home + "/.local/share/mine";
}

std::string PlayerPrefs::Path() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return GetAs<int>(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetAs<std::string>(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

void PlayerPrefs::Save() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    if (!s.db) {
        // In memory only: nothing to write to.
        s.dirty.clear();
        s.clearAll = false;
        return;
    }
    if (s.dirty.empty() && !s.clearAll) return;
    std::string error;
    if (!WriteChanges(s, error)) {
        // The changes stay pending, so the next Save() tries them again.
        Log::Error("PlayerPrefs: saving \"" + s.path + "\" failed (" + error + ")");
        return;
    }
    if (s.clearAll || s.afterSave) {
        // Fold the WAL into the file and empty it, so no deleted value stays in either and
        // the file alone holds every saved value.
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    s.dirty.clear();
    s.clearAll = false;
    // The hook runs unlocked: it may read the store (its path, its values).
    const std::function<void()> after = s.afterSave;
    lock.unlock();
    if (after) after();
}

void PlayerPrefs::SetAfterSave(std::function<void()> hook) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.afterSave = std::move(hook);
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::All() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<Entry> out;
    out.reserve(s.values.size());
    for (const auto& [key, value] : s.values)
        out.push_back({key, value});
    return out;
}

}  // namespace engine
