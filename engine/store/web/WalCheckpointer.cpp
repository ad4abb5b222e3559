// The browser's build has no threads: the writer keeps SQLite's own checkpoints at its
// commits (the store also folds the log in before every copy to the browser's storage).
#include "engine/store/WalCheckpointer.h"

namespace engine::prefsfile {

struct WalCheckpointer::Impl {};

WalCheckpointer::WalCheckpointer(const std::string&, sqlite3*) : impl_(std::make_unique<Impl>()) {}

WalCheckpointer::~WalCheckpointer() = default;

bool WalCheckpointer::offThread() const {
    return false;
}

int WalCheckpointer::Settle() {
    return 0;
}

}  // namespace engine::prefsfile
