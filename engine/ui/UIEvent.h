// A list of handlers run in the order they were added (button taps, toggle changes).
// A handler removed while the list runs is not run afterwards; one added while it runs
// waits for the next time.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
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
        handlers_.push_back(std::make_unique<Entry>(Entry{++lastId_, std::move(handler)}));
        return lastId_;
    }
    bool RemoveListener(Id id) {
        if (id == 0) return false;
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const auto& e) { return e->id == id; });
        if (it == handlers_.end()) return false;
        Remove(it);
        return true;
    }
    void RemoveAllListeners() {
        if (running_ == 0) {
            handlers_.clear();
            return;
        }
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if ((*it)->id != 0) Remove(it);
    }
    int listenerCount() const {
        return static_cast<int>(std::count_if(handlers_.begin(), handlers_.end(),
                                              [](const auto& e) { return e->id != 0; }));
    }

    void Invoke(Args... args) {
        // Walked by index up to the handlers there are now: one added meanwhile comes after
        // them, one removed meanwhile stays in its place, marked, until the outermost run
        // ends. Each handler lives apart from the list, so that the list may grow under a
        // running handler.
        const std::size_t count = handlers_.size();
        ++running_;
        struct Done {
            UIEvent& event;
            ~Done() {
                if (--event.running_ == 0 && event.removedWhileRunning_) event.Compact();
            }
        } done{*this};
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *handlers_[i];
            if (e.id != 0) e.handler(args...);
        }
    }

private:
    struct Entry {
        Id id;  // 0 once removed while the list runs
        Handler handler;
    };
    using List = std::vector<std::unique_ptr<Entry>>;

    void Remove(typename List::iterator it) {
        if (running_ > 0) {
            (*it)->id = 0;
            removedWhileRunning_ = true;
        } else {
            handlers_.erase(it);
        }
    }
    void Compact() {
        removedWhileRunning_ = false;
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [](const auto& e) { return e->id == 0; }),
                        handlers_.end());
    }

    List handlers_;
    Id lastId_ = 0;
    int running_ = 0;  // Invoke calls under way, nested ones included
    bool removedWhileRunning_ = false;
};

}  // namespace engine
