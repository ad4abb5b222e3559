#include "engine/store/PlayerPrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/WalCheckpointer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefsfile::Loaded;
using prefsfile::Outcome;

// Where Save() writes: the open file; nowhere (memory only); or, while the file is `Held`,
// nowhere yet: it was read but cannot be written, and every Save() tries to open it for
// writing again, writing only if it still holds what was read from it.
enum class Mode { Memory, File, Held };

// The keys changed since the last save, sorted. Emptying keeps every string it held, and a
// new key is copied into one of them; strings for kKeptKeys keys are made up front, so
// marking keys allocates nothing while a save carries no more than that (or no more than
// one has carried before).
class DirtyKeys {
public:
    DirtyKeys() {
        keys_.resize(kKeptKeys);
        for (std::string& key : keys_)
            key.reserve(kKeyCapacity);
    }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    const std::string* begin() const { return keys_.data(); }
    const std::string* end() const { return keys_.data() + size_; }
    operator std::span<const std::string>() const { return {begin(), size_}; }

    void Insert(std::string_view key) {
        auto at = std::lower_bound(keys_.begin(), keys_.begin() + Size(), key);
        if (at != keys_.begin() + Size() && *at == key) return;
        const auto index = at - keys_.begin();
        if (size_ == keys_.size()) {
            keys_.emplace_back();
            keys_.back().reserve(kKeyCapacity);
        }
        // The spare string past the last key moves into place, the keys after it one on.
        std::rotate(keys_.begin() + index, keys_.begin() + Size(), keys_.begin() + Size() + 1);
        keys_[static_cast<std::size_t>(index)].assign(key);
        ++size_;
    }
    // Takes out the keys `drop` says to, keeping the rest in order.
    template <class Drop>
    void EraseIf(Drop drop) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            if (drop(keys_[i])) continue;
            if (kept != i) std::swap(keys_[kept], keys_[i]);
            ++kept;
        }
        size_ = kept;
    }

private:
    static constexpr std::size_t kKeyCapacity = 64;
    static constexpr std::size_t kKeptKeys = 48;
    std::ptrdiff_t Size() const { return static_cast<std::ptrdiff_t>(size_); }
    std::vector<std::string> keys_;
    std::size_t size_ = 0;
};

struct State {
    std::mutex mutex;
    Mode mode = Mode::Memory;
    prefsfile::Connection db;
    // Folds the log of `db` into its file away from the saving thread; goes before `db`.
    std::unique_ptr<prefsfile::WalCheckpointer> checkpointer;
    std::string path;
    prefsfile::Values values;
    prefsfile::Values saved;              // what the open file holds
    prefsfile::Values base;               // what the held file held when it was read
    DirtyKeys dirty;                      // keys changed or deleted since the last Save
    bool clearAll = false;                // DeleteAll() since the last Save
    bool failing = false;                 // the last Save() to the file failed
    bool wrote = false;                   // a Save() wrote to the open file
    std::vector<std::string> unreadable;  // keys whose saved rows did not read
    std::function<void()> afterSave;
    // Map nodes made ahead of need: a key stored (or saved) for the first time takes one, and
    // a key deleted gives its node back while there is room, so that new keys allocate
    // nothing while spares last. Refilled when a store is opened.
    std::vector<prefsfile::Values::node_type> spare;
    // The longest text each of these keys is said to get (ReserveText): its strings keep
    // room for that much.
    std::map<std::string, std::size_t, std::less<>> textRoom;

    State() { MakeSpares(); }
    void MakeSpares();
};

// Spare nodes kept: more than twice the keys the game stores (each new key takes one node for
// what is set and one for what is saved). Their keys keep room for a long key and their
// values for a text of kTextRoom characters.
constexpr std::size_t kSpareNodes = 96;
constexpr std::size_t kSpareKeyRoom = 32;
// Stored texts keep room for twice their length (and at least kTextRoom), so a text that
// grows a little at a time, saved again and again, is seldom moved to a bigger string.
constexpr std::size_t kTextRoom = 64;

void State::MakeSpares() {
    if (spare.capacity() < kSpareNodes) spare.reserve(kSpareNodes);
    while (spare.size() < kSpareNodes) {
        prefsfile::Values one;
        std::string key;
        key.reserve(kSpareKeyRoom);
        std::string text;
        text.reserve(kTextRoom);
        auto made = one.emplace(std::move(key), std::move(text)).first;
        spare.push_back(one.extract(made));
    }
}

State& S() {
    static State state;
    return state;
}

// A node taken out of a map goes back to the spares while they have room.
void Recycle(State& s, prefsfile::Values::node_type node) {
    if (node && s.spare.size() < s.spare.capacity()) s.spare.push_back(std::move(node));
}

// Adds `key` (which `into` does not hold) with an empty value, in a spare node if one is left.
prefsfile::Values::iterator AddKey(State& s, prefsfile::Values& into, std::string_view key) {
    if (s.spare.empty()) return into.emplace(std::string(key), PlayerPrefs::Value()).first;
    prefsfile::Values::node_type node = std::move(s.spare.back());
    s.spare.pop_back();
    node.key().assign(key);
    return into.insert(std::move(node)).position;
}

// The value of `key` in `into`, added when missing.
PlayerPrefs::Value& Slot(State& s, prefsfile::Values& into, std::string_view key) {
    auto it = into.find(key);
    return it != into.end() ? it->second : AddKey(s, into, key)->second;
}

// The room the texts of `key` keep at least (0: none said).
std::size_t RoomFor(const State& s, std::string_view key) {
    if (s.textRoom.empty()) return 0;
    auto it = s.textRoom.find(key);
    return it == s.textRoom.end() ? 0 : it->second;
}

// Writing to `db`, which holds `saved`, from now on.
void UseForWriting(State& s, prefsfile::Connection db, const std::string& path,
                   prefsfile::Values saved) {
    s.checkpointer.reset();
    s.db = std::move(db);
    s.mode = Mode::File;
    s.saved = std::move(saved);
    // Closing leaves the log as it is unless this session wrote to it (see CloseDb).
    sqlite3_db_config(s.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    s.wrote = false;
    s.checkpointer = std::make_unique<prefsfile::WalCheckpointer>(path, s.db.get());
}

void CloseDb(State& s) {
    s.checkpointer.reset();
    // A session that saved folds its log into the file on the way out, so a power cut just
    // after quitting loses none of it. One that wrote nothing leaves the log as it is (the
    // next open reads it anyway) and syncs nothing.
    if (s.mode == Mode::File && s.wrote && s.db.get())
        sqlite3_db_config(s.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    s.db.Close();
    s.wrote = false;
    s.mode = Mode::Memory;
    s.path.clear();
    s.values.clear();
    s.saved.clear();
    s.base.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.failing = false;
    s.unreadable.clear();
    s.textRoom.clear();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// One line per row that did not read, each of which now reads as its caller's default.
void ReportBadRows(State& s, const Loaded& loaded) {
    for (const prefsfile::BadRow& row : loaded.badRows) {
        Log::Error("PlayerPrefs: the saved value of \"" + row.key + "\" cannot be read (" +
                   row.why + "); it reads as its default");
        s.unreadable.push_back(row.key);
    }
}

// What a damaged file still gave.
std::string Kept(const Loaded& loaded) {
    const std::size_t n = loaded.values.size();
    if (n == 0 && loaded.rowsLost) return "none of its values (none could be read)";
    std::string text =
        n == 1 ? "the 1 value that reads" : "the " + std::to_string(n) + " values that read";
    if (loaded.rowsLost) text += " (some others could not be read)";
    return text;
}

// Salvages a damaged file: the rows that read go into a new file put in its place, and the
// damaged file is kept aside. False when that cannot be done: the values that read are then
// kept in memory only, the file untouched.
bool Salvage(State& s, const std::string& path, prefsfile::Connection damaged,
             const Loaded& first) {
    Loaded salvaged;
    prefsfile::ReadSalvage(damaged.get(), salvaged);
    ReportBadRows(s, salvaged);
    std::string aside, why;
    if (!prefsfile::Replace(path, damaged, salvaged.values, aside, why)) {
        Log::Error("PlayerPrefs: \"" + path + "\" is damaged (" + first.reason +
                   ") and cannot be repaired now (" + why +
                   "); leaving it untouched and playing on in memory with " + Kept(salvaged));
        s.values = std::move(salvaged.values);
        return false;
    }
    const bool none = salvaged.values.empty() && salvaged.rowsLost;
    Log::Error("PlayerPrefs: \"" + path + "\" was damaged (" + first.reason +
               "); set it aside as \"" + aside + "\" and " +
               (none ? "started afresh: no value could be read"
                     : "kept " + Kept(salvaged) + " in a repaired store"));
    return true;
}

// Tries to open the held file for writing. It is taken only when it still holds what was
// read from it; otherwise it is left alone for the rest of the session.
void TryResume(State& s) {
    Loaded loaded;
    // No waiting here: a file held elsewhere is tried again at the next save.
    prefsfile::Connection db = prefsfile::OpenForWriting(s.path, !Exists(s.path), loaded, 0);
    if (loaded.outcome != Outcome::Ok) return;
    if (!prefsfile::SameValues(loaded.values, s.base)) {
        Log::Error("PlayerPrefs: \"" + s.path +
                   "\" changed since it was read; leaving it untouched and playing on in "
                   "memory");
        s.mode = Mode::Memory;
        s.base.clear();
        return;
    }
    UseForWriting(s, std::move(db), s.path, std::move(s.base));
    s.base.clear();
    Log::Info("PlayerPrefs: \"" + s.path + "\" can be written again");
}

// `into` takes `text`. A string smaller than `room` (what the key is said to need) grows to
// it; one too small for a text longer than that, to twice the text (and at least kTextRoom).
void AssignText(std::string& into, std::string_view text, std::size_t room) {
    if (text.size() <= room) {
        if (into.capacity() < room) into.reserve(room);
    } else if (into.capacity() < text.size()) {
        into.reserve(std::max(2 * text.size(), kTextRoom));
    }
    into.assign(text);
}

// `into` takes the text; into the string `into` holds, or one with room.
void AssignTextValue(PlayerPrefs::Value& into, std::string_view text, std::size_t room) {
    if (auto* kept = std::get_if<std::string>(&into)) {
        AssignText(*kept, text, room);
    } else {
        std::string made;
        AssignText(made, text, room);
        into = std::move(made);
    }
}

// `into` takes `value`; a text goes into the string `into` holds, or one with room.
void AssignValue(PlayerPrefs::Value& into, const PlayerPrefs::Value& value, std::size_t room) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        AssignTextValue(into, *text, room);
    } else {
        into = value;
    }
}

// Takes out of the changes every key whose value (or absence) the file holds already; true
// when none is left.
bool DropUnchanged(State& s) {
    s.dirty.EraseIf([&s](const std::string& key) {
        auto now = s.values.find(key);
        auto before = s.saved.find(key);
        return now == s.values.end()
                   ? before == s.saved.end()
                   : before != s.saved.end() && prefsfile::SameValue(now->second, before->second);
    });
    return s.dirty.empty();
}

void Put(std::string_view key, PlayerPrefs::Value value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    Slot(s, s.values, key) = std::move(value);
    s.dirty.Insert(key);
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
    s.MakeSpares();

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot create the directory \"" + directory +
                   "\": " + ec.message() + "; keeping preferences in memory only");
        return false;
    }
    const std::string path = (fs::path(directory) / kFileName).string();

    Loaded loaded;
    prefsfile::Connection db = prefsfile::OpenForWriting(path, !Exists(path), loaded);
    if (loaded.outcome == Outcome::Damaged) {
        if (!Salvage(s, path, std::move(db), loaded)) return false;
        db = prefsfile::OpenForWriting(path, false, loaded);
    }
    if (loaded.outcome == Outcome::Ok) {
        UseForWriting(s, std::move(db), path, loaded.values);
        s.path = path;
        s.values = std::move(loaded.values);
        return true;
    }

    // Not the file's fault (or a repaired file that will not open): it stays as it is.
    db.Close();
    const std::string why = loaded.reason;
    if (!Exists(path)) {
        Log::Error("PlayerPrefs: cannot create \"" + path + "\" (" + why +
                   "); playing on in memory, saving is tried again at every save");
        s.mode = Mode::Held;
        s.path = path;
        return false;
    }
    loaded = prefsfile::ReadOnly(path);
    if (loaded.outcome == Outcome::Failed) {
        Log::Error("PlayerPrefs: cannot read \"" + path + "\" (" + why +
                   "); leaving it untouched and playing on in memory from the defaults");
        return false;
    }
    ReportBadRows(s, loaded);
    s.values = loaded.values;
    if (loaded.outcome == Outcome::Damaged) {
        Log::Error("PlayerPrefs: \"" + path + "\" is damaged (" + loaded.reason +
                   ") and cannot be repaired now (" + why +
                   "); leaving it untouched and playing on in memory with " + Kept(loaded));
        return false;
    }
    Log::Error("PlayerPrefs: cannot write \"" + path + "\" (" + why +
               "); loaded it read-only, leaving it untouched and playing on in memory; saving "
               "is tried again at every save");
    s.mode = Mode::Held;
    s.path = path;
    s.base = std::move(loaded.values);
    return false;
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
    // A key that holds text already takes the new text into its own string.
    State& s = S();
    std::lock_guard lock(s.mutex);
    AssignTextValue(Slot(s, s.values, key), value, RoomFor(s, key));
    s.dirty.Insert(key);
}

void PlayerPrefs::ReserveText(std::string_view key, std::size_t length) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto room = s.textRoom.find(key);
    if (room == s.textRoom.end()) room = s.textRoom.emplace(std::string(key), 0).first;
    room->second = length;
    for (prefsfile::Values* map : {&s.values, &s.saved}) {
        auto it = map->find(key);
        if (it == map->end()) continue;
        if (auto* text = std::get_if<std::string>(&it->second)) text->reserve(length);
    }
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
    s.dirty.Insert(key);
    Recycle(s, s.values.extract(it));
}

void PlayerPrefs::DeleteAll() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    while (!s.values.empty() && s.spare.size() < s.spare.capacity())
        Recycle(s, s.values.extract(s.values.begin()));
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

void PlayerPrefs::Save() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    if (s.mode == Mode::Held) {
        if (s.dirty.empty() && !s.clearAll) return;
        // The changes stay pending until the file can be written.
        TryResume(s);
    }
    if (s.mode == Mode::Memory) {
        // In memory only: nothing to write to.
        s.dirty.clear();
        s.clearAll = false;
        return;
    }
    if (s.mode != Mode::File || (s.dirty.empty() && !s.clearAll)) return;
    // What the file holds already is not written again: a launch that clears the store and
    // sets the same values again writes (and syncs) nothing.
    if (s.clearAll ? prefsfile::SameValues(s.values, s.saved) : DropUnchanged(s)) {
        s.dirty.clear();
        s.clearAll = false;
        return;
    }
    std::string error;
    if (!prefsfile::WriteChanges(s.db.get(), s.values, s.dirty, s.clearAll, error)) {
        // The changes stay pending, so the next Save() tries them again; one line says so
        // until a save works again.
        if (!s.failing) {
            Log::Error("PlayerPrefs: saving \"" + s.path + "\" failed (" + error +
                       "); playing on in memory, saving is tried again at every save");
        }
        s.failing = true;
        return;
    }
    if (s.failing) Log::Info("PlayerPrefs: saving \"" + s.path + "\" works again");
    s.failing = false;
    s.wrote = true;
    if (s.clearAll) {
        s.saved = s.values;
    } else {
        for (const std::string& key : s.dirty) {
            auto it = s.values.find(key);
            if (it == s.values.end()) {
                if (auto gone = s.saved.find(key); gone != s.saved.end())
                    Recycle(s, s.saved.extract(gone));
            } else {
                AssignValue(Slot(s, s.saved, key), it->second, RoomFor(s, key));
            }
        }
    }
    if (s.clearAll || s.afterSave) {
        // Fold the WAL into the file and empty it, so no deleted value stays in either and
        // the file alone holds every saved value.
        s.checkpointer->Truncate();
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

std::vector<std::string> PlayerPrefs::UnreadableKeys() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.unreadable;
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
