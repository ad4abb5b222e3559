// SQLite's default file system wrapped to count the disk syncs and writes it makes, by the
// thread that makes them. While a CountingVfs lives it is the default for every connection
// opened after it (made before any other is registered, gone before any other is removed).
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace testsupport {

// Registers a copy of the default VFS whose xOpen is replaced. Opened files get a small wrapper
// whose methods forward to the real file, and xWrite and xSync add to the counters on the way. The
// callbacks find the counters through one static pointer, so one object may live at a time.
class CountingVfs {
public:
    CountingVfs() : counted_(std::this_thread::get_id()) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        // SQLite allocates szOsFile bytes per file, so this must hold the wrapper and the real
        // file's own data behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "counting";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        // Set before registering, so the pointer is ready by the time SQLite can open a file
        // through this VFS.
        Self() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Makes the real VFS the default again before removing this one. Connections opened through it
    // must be closed by then, as they still point to vfs_.
    ~CountingVfs() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        Self() = nullptr;
    }
    // SQLite and Self() hold this object's address, so a copy would not be the registered one.
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

    // Syncs and writes made on the thread that made this object, since it was made or reset.
    int syncs() const { return syncs_.load(); }
    int writes() const { return writes_.load(); }
    void Reset() {
        syncs_ = 0;
        writes_ = 0;
    }

private:
    // base must stay first: SQLite passes a sqlite3_file pointer, which is cast back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static CountingVfs*& Self() {
        static CountingVfs* self = nullptr;
        return self;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    // Other threads' calls are forwarded but not counted; the null test covers files used while no
    // object is set.
    static bool Counted() { return Self() && std::this_thread::get_id() == Self()->counted_; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<CountingVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // The real file starts right after the wrapper, in the space added to szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // The real VFS is passed, not the copy, because the copy's pAppData now points to this
        // object.
        const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        // SQLite calls xClose when pMethods is set, even after a failed open, so the wrapper has
        // methods exactly when the real file has them.
        f->base.pMethods = f->real->pMethods ? &Methods() : nullptr;
        return rc;
    }

    // Entries fill the struct by position, so their order must follow sqlite3_io_methods. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) {
                const int rc = Real(f)->pMethods->xClose(Real(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), buf, n, at);
            },
            [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
                // Counted before forwarding, so a write that fails counts too.
                if (Counted()) ++Self()->writes_;
                return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                return Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) {
                if (Counted()) ++Self()->syncs_;
                return Real(f)->pMethods->xSync(Real(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            },
            [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) {
                return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            },
            [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), at, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), at, p);
            },
        };
        return methods;
    }

    sqlite3_vfs* real_ = nullptr;
    // SQLite keeps a pointer to this struct while it is registered, so it lives in the object.
    sqlite3_vfs vfs_{};
    std::thread::id counted_;
    std::atomic<int> syncs_{0};
    std::atomic<int> writes_{0};
};

}  // namespace testsupport
