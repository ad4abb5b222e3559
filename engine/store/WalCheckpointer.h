// Folds the preference file's write-ahead log into the file itself, away from the thread that
// saves. A commit only appends to the log; copying the log back into the file (a checkpoint)
// syncs the file and takes milliseconds, which the saving thread (the game's main thread)
// must not wait for. With threads the checkpoints run on a thread of their own, over a
// connection of their own, once the log holds kPages pages after a commit; where there are
// no threads (the browser) the writer keeps SQLite's own checkpoints at its commits.
//
// A checkpoint is crash-safe by SQLite's design: a process killed during one leaves the file
// and the log as a later open repairs them, with every committed save.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace engine::prefsfile {

class WalCheckpointer {
public:
    // Log size, in pages after a commit, at which a checkpoint is started (SQLite's own
    // threshold).
    static constexpr int kPages = 1000;

    // Takes the checkpoints of `writer`, an open connection to the file at `path` in WAL mode,
    // which must outlive this object. Where no second connection can be opened the writer
    // keeps its own checkpoints.
    WalCheckpointer(const std::string& path, sqlite3* writer);
    // Waits for a checkpoint under way, then stops; the writer gets its own checkpoints back.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // True when the checkpoints run away from the writer's thread.
    bool offThread() const;
    // Waits until no checkpoint is wanted or running (for tests and benchmarks); gives how many
    // have run so far.
    int Settle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::prefsfile
