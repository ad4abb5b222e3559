#include "engine/store/WalCheckpointer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine::prefsfile {
namespace {

using Clock = std::chrono::steady_clock;

// SQLite's own threshold for the checkpoints it runs at a commit.
constexpr int kSqliteDefaultPages = 1000;
// A wake-up the writer could not deliver (see AfterCommit) delays work by at most this.
constexpr std::chrono::milliseconds kRecheck{200};

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Waits for a lock in short steps, up to 100 ms: the writer holds its lock for a fraction of a
// millisecond at a time and may take it again soon after.
int WaitBriefly(void*, int tries) {
    if (tries >= 1000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
}

// A connection of this thread's own to the file, or null.
sqlite3* Open(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_handler(db, &WaitBriefly, nullptr);
    // Whichever connection closes last leaves the log to the next open, which reads it anyway.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A connection learns that the file is in WAL mode when it first reads it; until then a
    // checkpoint through it does nothing.
    if (Exec(db, pragma) != SQLITE_OK ||
        Exec(db, "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

bool Sync(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Data only, as SQLite syncs: a file that keeps its size needs no journal commit, which
    // would hold up the writer's next write meanwhile.
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// A reader holding a snapshot of the log's end: while it holds one that reads from the log,
// no connection can start the log over.
struct Pin {
    sqlite3* db = nullptr;
    bool held = false;

    bool Hold() {
        if (Exec(db, "BEGIN; SELECT count(*) FROM sqlite_schema") != SQLITE_OK) {
            Exec(db, "ROLLBACK");
            return false;
        }
        held = true;
        return true;
    }
    void Release() {
        if (held) Exec(db, "COMMIT");
        held = false;
    }
};

}  // namespace

struct WalCheckpointer::Impl {
    enum class Work { None, WaitForQuiet, Fold, Restart, ForcedRestart };

    sqlite3* writer = nullptr;
    std::string path;
    sqlite3* own = nullptr;        // folds, without syncing: the syncs are made here
    sqlite3* restarter = nullptr;  // starts the log over, syncing its header
    Pin pins[2];
    int pin = 0;  // the one held, if any
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Set by the writer's thread after each of its commits.
    std::atomic<int> pages{0};  // the log's size, in pages
    std::atomic<Clock::rep> lastCommit{0};
    std::atomic<long long> commits{0};
    // Set by this thread (or by Truncate while it is paused).
    std::atomic<int> folded{0};           // pages of the log copied into the file and synced
    std::atomic<long long> foldedAt{-1};  // commits when the whole log was in the file
    std::atomic<long long> failedAt{-1};  // commits when work last failed: not retried before
    bool fileUnsynced = false;            // pages were copied but the file's sync failed
    int restarterPages = 0;               // the log's size after the restarter's commit
    bool running = false;
    bool paused = false;
    bool stop = false;
    int done = 0;
    // A child forked while the store was open has the object but not the thread nor the
    // connections' locks: it leaves them alone (leaks them) instead of joining or closing.
    pid_t owner = ::getpid();
    std::thread* thread = nullptr;

    // Called by SQLite on the writer's thread after each of its commits, with the log's size.
    // It never waits for this thread (a wake-up it cannot deliver is picked up within
    // kRecheck), and wakes it only when what is wanted changes: a thread waiting for a pause
    // looks again when the pause would have begun, so a commit meanwhile costs nothing.
    static int AfterCommit(void* self, sqlite3*, const char*, int logPages) {
        auto* impl = static_cast<Impl*>(self);
        const int before = impl->pages.exchange(logPages);
        impl->lastCommit.store(Clock::now().time_since_epoch().count());
        impl->commits.fetch_add(1);
        const bool wanted = logPages - impl->folded.load() >= kPages || logPages >= kMaxPages ||
                            (logPages >= kRestartPages && before < kRestartPages);
        if (wanted && impl->mutex.try_lock()) {
            impl->mutex.unlock();
            impl->wake.notify_one();
        }
        return SQLITE_OK;
    }

    static int AfterRestarterCommit(void* self, sqlite3*, const char*, int logPages) {
        static_cast<Impl*>(self)->restarterPages = logPages;
        return SQLITE_OK;
    }

    Clock::time_point LastCommit() const {
        return Clock::time_point(Clock::duration(lastCommit.load()));
    }

    // What to do now; `until` is when the writer has been quiet long enough.
    Work Next(Clock::time_point now, Clock::time_point& until) const {
        const long long c = commits.load();
        if (paused || c == failedAt.load()) return Work::None;
        const int logPages = pages.load();
        if (logPages >= kMaxPages) return Work::ForcedRestart;
        if (logPages - folded.load() >= kPages) return Work::Fold;
        if (logPages < kRestartPages) return Work::None;
        until = LastCommit() + kQuiet;
        return now >= until ? Work::Restart : Work::WaitForQuiet;
    }

    // Copies the log into the file: a new pin at the log's end first (then the old one is let
    // go), the log synced before any of its pages is copied, the file synced after. The pin
    // stays, so the writer cannot start the log over itself.
    bool Fold() {
        if (fileUnsynced) {
            if (!Sync(path)) return false;
            fileUnsynced = false;
        }
        Pin& next = pins[1 - pin];
        if (!next.Hold()) return false;
        pins[pin].Release();
        pin = 1 - pin;
        // Read before the checkpoint: a commit after it counts beyond this, so the log is
        // whole in the file only while the commits still number this.
        const long long c = commits.load();
        if (!Sync(path + "-wal")) return false;
        int logPages = 0, copied = 0;
        // Passive: it copies what no reader still needs (nothing past the pin) and never waits
        // for the writer.
        if (sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages,
                                      &copied) != SQLITE_OK) {
            return false;
        }
        if (copied != folded.load() && !Sync(path)) {
            fileUnsynced = true;
            return false;
        }
        folded.store(copied);
        foldedAt.store(copied == logPages ? c : -1);
        return true;
    }

    enum class Restarted { Yes, NotNow, Failed };

    // Starts the log over with a one-page write of the restarter's own, if the writer has made
    // no commit since `c` and the whole log is in the file. SQLite writes and syncs the new
    // header inside this commit, before anything can be written after it.
    Restarted StartOver(long long c) {
        if (Exec(restarter, "BEGIN IMMEDIATE") != SQLITE_OK) return Restarted::NotNow;
        if (commits.load() != c || foldedAt.load() != c) {
            Exec(restarter, "ROLLBACK");
            return Restarted::NotNow;
        }
        const int before = pages.load();
        sqlite3_stmt* st = nullptr;
        int version = -1;
        if (sqlite3_prepare_v2(restarter, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            version = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
        // Writing the file's version number again changes nothing but puts its page in the log.
        const std::string rewrite = "PRAGMA user_version=" + std::to_string(version);
        if (version < 0 || Exec(restarter, rewrite.c_str()) != SQLITE_OK) {
            Exec(restarter, "ROLLBACK");
            return Restarted::Failed;
        }
        // Every reader of this store must be off the log for it to start over.
        for (Pin& p : pins)
            p.Release();
        restarterPages = 0;
        if (Exec(restarter, "COMMIT") != SQLITE_OK) {
            Exec(restarter, "ROLLBACK");
            return Restarted::Failed;
        }
        // The writer cannot have committed while the restarter held the lock; a commit made
        // since has set the log's size itself.
        int expected = before;
        pages.compare_exchange_strong(expected, restarterPages);
        if (restarterPages != 1) return Restarted::Failed;  // a reader elsewhere kept the log
        folded.store(0);
        foldedAt.store(-1);
        return Restarted::Yes;
    }

    // In a pause between saves: the rest of the log folded in, then the start-over.
    void Restart() {
        const long long c = commits.load();
        if (foldedAt.load() != c) {
            if (!Fold()) {
                failedAt.store(c);
                return;
            }
            if (foldedAt.load() != c) {
                // Not whole with no save since: a reader elsewhere holds part of the log.
                if (commits.load() == c) failedAt.store(c);
                return;
            }
        }
        if (StartOver(c) == Restarted::Failed) failedAt.store(commits.load());
    }

    // While saves keep coming: the writer is held off (by the restarter's lock) while the log
    // is folded in; the start-over follows at once.
    void ForcedRestart() {
        if (Exec(restarter, "BEGIN IMMEDIATE") != SQLITE_OK) return;
        for (Pin& p : pins)
            p.Release();
        const long long held = commits.load();
        int logPages = 0, copied = 0;
        bool whole = (!fileUnsynced || Sync(path)) && Sync(path + "-wal") &&
                     sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages,
                                               &copied) == SQLITE_OK;
        if (whole && !Sync(path)) {
            fileUnsynced = true;
            whole = false;
        }
        if (whole) fileUnsynced = false;
        Exec(restarter, "COMMIT");
        if (!whole || copied != logPages) {
            // A reader elsewhere, or a disk error: the log goes on as it is. The pin is taken
            // again by the next fold.
            failedAt.store(held);
            return;
        }
        folded.store(copied);
        foldedAt.store(held);
        // The writer may take its lock between the two transactions: it then finds the whole
        // log in the file and no pin, and starts the log over itself, with its own sync.
        if (StartOver(held) == Restarted::Failed) failedAt.store(commits.load());
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (!stop) {
            Clock::time_point until{};
            const Work work = Next(Clock::now(), until);
            if (work == Work::None) {
                idle.notify_all();
                wake.wait_for(lock, kRecheck);
                continue;
            }
            if (work == Work::WaitForQuiet) {
                wake.wait_until(lock, until);
                continue;
            }
            running = true;
            lock.unlock();
            if (work == Work::Fold) {
                const long long c = commits.load();
                // A fold that left as much behind with no save since is held up elsewhere.
                if (!Fold() || (commits.load() == c && pages.load() - folded.load() >= kPages))
                    failedAt.store(c);
            } else if (work == Work::Restart) {
                Restart();
            } else {
                ForcedRestart();
            }
            lock.lock();
            running = false;
            ++done;
            idle.notify_all();
        }
    }
};

WalCheckpointer::WalCheckpointer(const std::string& path, sqlite3* writer)
    : impl_(std::make_unique<Impl>()) {
    impl_->writer = writer;
    if (!writer) return;
    sqlite3* own = Open(path, "PRAGMA synchronous=OFF");
    sqlite3* pinA = own ? Open(path, "PRAGMA synchronous=NORMAL") : nullptr;
    sqlite3* pinB = pinA ? Open(path, "PRAGMA synchronous=NORMAL") : nullptr;
    // After it starts the log over, its first commit cuts a log file that grew in a long run
    // of saves back to what an ordinary cycle uses.
    const std::string restarterPragmas =
        "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" +
        std::to_string(32 + static_cast<long long>(kPages) * (4096 + 24));
    sqlite3* restarter = pinB ? Open(path, restarterPragmas.c_str()) : nullptr;
    if (!restarter) {
        for (sqlite3* db : {pinB, pinA, own})
            sqlite3_close_v2(db);
        return;
    }
    impl_->path = path;
    impl_->own = own;
    impl_->pins[0].db = pinA;
    impl_->pins[1].db = pinB;
    impl_->restarter = restarter;
    sqlite3_wal_hook(restarter, &Impl::AfterRestarterCommit, impl_.get());
    // Replaces the writer's own automatic checkpoints.
    sqlite3_wal_hook(writer, &Impl::AfterCommit, impl_.get());
    impl_->thread = new std::thread([impl = impl_.get()] { impl->Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    if (!impl_->own) return;
    if (::getpid() != impl_->owner) {
        static_cast<void>(impl_.release());
        return;
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
        impl_->wake.notify_one();
    }
    impl_->thread->join();
    delete impl_->thread;
    sqlite3_wal_autocheckpoint(impl_->writer, kSqliteDefaultPages);
    for (Pin& pin : impl_->pins) {
        pin.Release();
        sqlite3_close_v2(pin.db);
    }
    sqlite3_close_v2(impl_->restarter);
    sqlite3_close_v2(impl_->own);
}

bool WalCheckpointer::offThread() const {
    return impl_->own != nullptr;
}

bool WalCheckpointer::Truncate() {
    auto truncate = [&] {
        return sqlite3_wal_checkpoint_v2(impl_->writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                         nullptr, nullptr) == SQLITE_OK;
    };
    if (!impl_->own) return truncate();
    std::unique_lock lock(impl_->mutex);
    impl_->paused = true;
    impl_->idle.wait(lock, [&] { return !impl_->running; });
    for (Pin& pin : impl_->pins)
        pin.Release();
    lock.unlock();
    const bool ok = truncate();
    lock.lock();
    if (ok) {
        impl_->pages.store(0);
        impl_->folded.store(0);
        impl_->foldedAt.store(-1);
    }
    impl_->paused = false;
    impl_->wake.notify_one();
    return ok;
}

int WalCheckpointer::Settle() {
    std::unique_lock lock(impl_->mutex);
    for (;;) {
        Clock::time_point until{};
        if (!impl_->own ||
            (!impl_->running && impl_->Next(Clock::now(), until) == Impl::Work::None)) {
            return impl_->done;
        }
        impl_->wake.notify_one();  // a commit may have found the lock taken
        impl_->idle.wait_for(lock, kRecheck);
    }
}

}  // namespace engine::prefsfile
