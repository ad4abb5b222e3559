// A list of handlers run in the order they were added (button taps, toggle changes).
// A handler removed while the list runs is not run afterwards; one added while it runs
// waits for the next time.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;  // 0 is never a handler's id

    // The id to remove the handler with; an empty handler is not added and gets 0.
    Id AddListener(Handler handler) {
        if (!handler) return 0;
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    bool RemoveListener(Id id) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    void RemoveAllListeners() { handlers_.clear(); }
    int listenerCount() const { return static_cast<int>(handlers_.size()); }

    void Invoke(Args... args) {
        // A copy, because a handler may add or remove handlers of this very list.
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) {
            if (!Has(e.id)) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    bool Has(Id id) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace engine
