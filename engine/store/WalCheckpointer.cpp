#include "engine/store/WalCheckpointer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine::prefsfile {
namespace {

// SQLite's own threshold for the checkpoints it runs at a commit.
constexpr int kSqliteDefaultPages = 1000;

// A second connection to the file, or null.
sqlite3* Open(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 100);
    // A connection learns that the file is in WAL mode when it first reads it; until then a
    // checkpoint through it does nothing.
    if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

}  // namespace

struct WalCheckpointer::Impl {
    sqlite3* writer = nullptr;
    std::string path;
    sqlite3* own = nullptr;  // checkpoints, without syncing
    sqlite3* pin = nullptr;  // holds a read of the log's end while a checkpoint runs
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::atomic<bool> wanted{false};
    bool running = false;
    bool stop = false;
    int done = 0;
    // A child forked while the store was open has the object but not the thread nor the
    // connections' locks: it leaves them alone (leaks them) instead of joining or closing.
    pid_t owner = ::getpid();
    std::thread* thread = nullptr;

    // Called by SQLite on the writer's thread after each commit, with the log's size. It never
    // waits for the checkpointing thread: when that one holds the lock it is awake already or
    // about to be, and the next commit calls again in any case.
    static int AfterCommit(void* self, sqlite3*, const char*, int pages) {
        auto* impl = static_cast<Impl*>(self);
        if (pages < kPages) return SQLITE_OK;
        impl->wanted.store(true);
        if (impl->mutex.try_lock()) {
            impl->mutex.unlock();
            impl->wake.notify_one();
        }
        return SQLITE_OK;
    }

    // SQLite's own checkpoint syncs the log and the file while it holds a lock that the
    // writer's next transaction may wait for. Here the syncs are made outside it: a reader
    // pinned at the log's end keeps the writer from starting the log over until the file is
    // synced (the writer appends meanwhile), and the log is synced before any of its pages is
    // copied. A crash or a power cut at any point leaves what SQLite's own order would.
    void Checkpoint() {
        if (sqlite3_exec(pin, "BEGIN; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                         nullptr) != SQLITE_OK) {
            sqlite3_exec(pin, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
        if (Sync(path + "-wal")) {
            // Passive: it copies what no reader still needs and never waits for the writer.
            if (sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                          nullptr) == SQLITE_OK) {
                Sync(path);
            }
        }
        sqlite3_exec(pin, "COMMIT", nullptr, nullptr, nullptr);
    }

    static bool Sync(const std::string& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        // Data only, as SQLite syncs: a file that keeps its size needs no journal commit, which
        // would hold up the writer's next write meanwhile.
        const bool ok = ::fdatasync(fd) == 0;
        ::close(fd);
        return ok;
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return wanted || stop; });
            if (stop) return;
            wanted = false;
            running = true;
            lock.unlock();
            Checkpoint();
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
    sqlite3* pin = own ? Open(path, "PRAGMA synchronous=NORMAL") : nullptr;
    if (!pin) {
        sqlite3_close_v2(own);
        return;
    }
    impl_->path = path;
    impl_->own = own;
    impl_->pin = pin;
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
    sqlite3_close_v2(impl_->pin);
    sqlite3_close_v2(impl_->own);
}

bool WalCheckpointer::offThread() const {
    return impl_->own != nullptr;
}

int WalCheckpointer::Settle() {
    std::unique_lock lock(impl_->mutex);
    impl_->wake.notify_one();  // a commit may have found the lock taken
    impl_->idle.wait(lock, [&] { return !impl_->own || (!impl_->wanted && !impl_->running); });
    return impl_->done;
}

}  // namespace engine::prefsfile
