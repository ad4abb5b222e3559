// The preference store: ints, floats and texts under text keys, like a phone's key-value
// preferences. Writes are visible to reads at once and live in memory; Save() makes them
// durable in one SQLite transaction. A key holds one type: reading it as another type
// gives the caller's default.
//
// One store per process (static, as game code expects). Open() picks the file; until it is
// called (and after Close()) the store works in memory only, and Save() keeps nothing.
//
// The file is an SQLite database in WAL mode with synchronous=NORMAL: a finished Save()
// survives the process being killed at any moment; a power cut may lose the newest Save()s
// but never leaves the file half-written. Keys only ever reach SQL as bound parameters.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    using Value = std::variant<int, float, std::string>;
    // The store file's name inside the directory given to Open().
    static constexpr const char* kFileName = "prefs.sqlite3";
    struct Entry {
        std::string key;
        Value value;
    };

    // Opens (or creates) the store file in `directory` (created if missing) and loads it.
    // A file that cannot be opened or is corrupt (or has an unexpected schema) is renamed
    // to "<file>.corrupt-<UTC timestamp>" with an error line and a fresh store is started.
    // Closes any open store first, without saving it. False (with an error line, store in
    // memory only) when no usable file can be had: the directory cannot be made, the bad
    // file cannot be moved, or the file is busy in another process.
    static bool Open(const std::string& directory);
    // Forgets the open store without saving what was written since the last Save().
    static void Close();
    // The directory used when no option or environment variable names one:
    // $MINE_SAVE_DIR, else $XDG_DATA_HOME/mine, else ~/.local/share/mine.
    static std::string DefaultDirectory();
    // Full path of the open store file ("" when in memory only).
    static std::string Path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Forgets every key; the next Save() empties the file as well (deleted values are
    // overwritten in it, not merely unlinked).
    static void DeleteAll();
    // Writes every change since the last Save() in one transaction. On failure an error
    // line is logged and the changes stay pending for the next Save().
    static void Save();
    // Called after every Save() that wrote to the file, once the write-ahead log has been
    // folded into the file itself: where the files are a copy of the durable storage (the
    // browser's in-memory file system, kept in IndexedDB), the hook persists the file.
    static void SetAfterSave(std::function<void()> hook);

    // Every key with its value, sorted by key (for the state dump and tests).
    static std::vector<Entry> All();
};

}  // namespace engine
