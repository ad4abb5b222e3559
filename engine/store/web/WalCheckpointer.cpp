// The browser's build has no threads: the writer keeps SQLite's own checkpoints at its
// commits (the store also folds the log in before every copy to the browser's storage).
#include "engine/store/WalCheckpointer.h"

namespace engine::prefsfile {

struct WalCheckpointer::Impl {
    sqlite3* writer = nullptr;
};

WalCheckpointer::WalCheckpointer(const std::string&, sqlite3* writer)
    : impl_(std::make_unique<Impl>()) {
    impl_->writer = writer;
}

WalCheckpointer::~WalCheckpointer() = default;

bool WalCheckpointer::offThread() const {
    return false;
}

bool WalCheckpointer::Truncate() {
    return sqlite3_wal_checkpoint_v2(impl_->writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                     nullptr) == SQLITE_OK;
}

int WalCheckpointer::Settle() {
    return 0;
}

}  // namespace engine::prefsfile
