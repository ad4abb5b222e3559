// Keeps the preference file's write-ahead log away from the thread that saves. A commit only
// appends to the log; folding the log into the file (a checkpoint) and starting the log over
// from its beginning each sync the disk, which the saving thread (the game's main thread)
// must never wait for. Where there are threads both run on a thread of their own, over
// connections of their own; where there are none (the browser) the writer keeps SQLite's own
// checkpoints at its commits.
//
// Folding: once the log holds kPages pages not yet in the file, and before every start-over.
// A reader stays pinned at the log's end after each fold, so the writer itself never starts
// the log over (SQLite would then write and sync a new log header inside the writer's commit).
//
// Starting over: when the log holds kRestartPages pages and the writer has been quiet for
// kQuiet, the log is folded in, the pin let go, and a one-page write of this thread's own
// starts the log over; its header is synced here before any later commit can overwrite the
// old log. A save that comes in that one sync waits for it. If saves never pause, the log
// grows until it holds kMaxPages pages; it is then started over with the writer held off
// for the fold and the sync.
//
// Every step keeps SQLite's own order, so a kill or a power cut at any point leaves what
// SQLite's own checkpoints would: the log is synced before any of its pages is copied, the
// file is synced before the log can start over, and a new header is synced before anything
// is written after it.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>

namespace engine::prefsfile {

class WalCheckpointer {
public:
    // Pages of the log not yet in the file at which a fold starts (SQLite's own threshold).
    static constexpr int kPages = 1000;
    // Log size, in pages, from which the log is started over in a pause between saves. Small,
    // so the log an open finds (and reads whole) stays short.
    static constexpr int kRestartPages = 250;
    // Log size, in pages, at which the log is started over even while saves keep coming.
    static constexpr int kMaxPages = 4 * kPages;
    // How long the writer must have committed nothing before the log is started over.
    static constexpr std::chrono::milliseconds kQuiet{20};

    // Takes the checkpoints of `writer`, an open connection to the file at `path` in WAL mode
    // with synchronous=NORMAL, which must outlive this object. Where no connection of its own
    // can be opened the writer keeps its own checkpoints.
    WalCheckpointer(const std::string& path, sqlite3* writer);
    // Waits for a fold or start-over under way, then stops; the writer gets its own
    // checkpoints back. The log stays as it is, for the next open.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // True when the checkpoints run away from the writer's thread.
    bool offThread() const;
    // Folds the whole log into the file and empties it, on the calling thread through the
    // writer (SQLite's own checkpoint, with its syncs), so that no page the log held is left
    // in it. False when the log could not be emptied (a reader elsewhere).
    bool Truncate();
    // Waits until nothing is wanted or running, a start-over waiting for a pause included
    // (for tests and benchmarks); gives how many folds and start-overs have run so far.
    int Settle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::prefsfile
