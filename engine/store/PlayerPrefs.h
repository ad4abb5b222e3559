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
// Save() only appends to the write-ahead log: folding the log into the file and starting it
// over run on a thread of the store's own where there are threads (WalCheckpointer). Close()
// leaves the log beside the file, for the next open to read.
#pragma once

#include <cstddef>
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

    // Opens the store file in `directory` (each made if missing) and loads it. True when Save()
    // writes to the file. Closes any open store first, without saving it.
    //
    // Only a file SQLite proves damaged (corrupt, not a database, a failed integrity check, a
    // schema or row the store never writes) is replaced: every row that still reads is kept in a
    // repaired file, each row that does not is logged by key (UnreadableKeys() lists them; they
    // read as missing), and the damaged file is kept as "<file>.corrupt-<UTC timestamp>" (with its
    // WAL, if one is left). Any other failure (no space, an I/O error, a read-only or unreadable
    // file or directory, a file busy in another process) leaves the file as it is: it is loaded
    // read-only where it can be read, play goes on in memory, and every Save() tries to open it
    // for writing again, writing only if it still holds what was read. A file that cannot be read
    // at all gives the defaults, in memory only. One error line says which of these happened
    // (after the lines of the unreadable keys); a store is never created over an existing file.
    static bool Open(const std::string& directory);
    // Forgets the open store without saving what was written since the last Save().
    static void Close();
    // The directory used when no option or environment variable names one:
    // $MINE_SAVE_DIR, else $XDG_DATA_HOME/mine, else ~/.local/share/mine.
    static std::string DefaultDirectory();
    // Full path of the store file written to, or to be written to once it can be ("" when in
    // memory only).
    static std::string Path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Says that the text stored under `key` grows to at most `length` characters: the store's
    // copies of it keep room for that much from now on (those it holds now, and those it makes
    // when the key is set or saved), so setting and saving it never moves it to a bigger
    // string. Changes no value; forgotten when the store is closed or opened.
    static void ReserveText(std::string_view key, std::size_t length);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Forgets every key; the next Save() empties the file as well (deleted values are
    // overwritten in it, not merely unlinked).
    static void DeleteAll();
    // Writes every change since the last Save() in one transaction; what the file holds
    // already is not written again. On failure an error line is logged and the changes stay
    // pending for the next Save().
    static void Save();
    // Keys whose saved rows could not be read when the store was opened (each logged once);
    // they read as missing. Judging values that read is the caller's business.
    static std::vector<std::string> UnreadableKeys();
    // Called after every Save() that wrote to the file, once the write-ahead log has been
    // folded into the file itself: where the files are a copy of the durable storage (the
    // browser's in-memory file system, kept in IndexedDB), the hook persists the file.
    static void SetAfterSave(std::function<void()> hook);

    // Every key with its value, sorted by key (for the state dump and tests).
    static std::vector<Entry> All();
};

}  // namespace engine
