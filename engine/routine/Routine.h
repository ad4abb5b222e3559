// Routines: C++20 coroutines run by the world once per frame, after Update.
//
//   Routine Blink(Renderer* r) {            // parameters by value: the frame outlives callers
//       for (;;) { r->enabled = !r->enabled; co_await WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink(renderer));
//
// A routine runs synchronously from StartCoroutine to its first co_await. It belongs to the
// component that started it and stops, never to resume, when stopped by handle, by
// StopAllCoroutines, or when that component's object is deactivated or destroyed.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include "engine/core/BlockPool.h"
#include "engine/platform/Coroutine.h"

namespace engine {

struct RoutineState;

// Result type of a routine function; owns the coroutine frame until started or awaited.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;

        // Routine frames live in reused blocks: a routine started at every event (a sale, a
        // pick-up) allocates nothing once routines of its size have run before.
        static void* operator new(std::size_t size) { return blockpool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            blockpool::Give(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await of a routine runs it as a child and resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept;
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame };

// The scheduler's record of one started routine.
struct RoutineState {
    Routine::Handle root;          // owned
    std::coroutine_handle<> leaf;  // the frame to resume
    const void* owner = nullptr;   // the component that started it
    WaitKind wait = WaitKind::NextFrame;
    double wakeAt = 0.0;           // on the clock of `wait`
    long long suspendedFrame = 0;  // no wait resumes in the frame it began, but end of frame
    std::function<bool()> until;
    bool running = false;
    bool stopped = false;
    bool done = false;

    bool finished() const { return stopped || done; }
};

// A handle to a started routine: stop it, ask whether it still runs, or co_await its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished();
    }
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }
    bool operator==(const RoutineHandle& o) const {
        return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
    }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

// Waits. Each can be awaited by many routines at once; awaiting copies nothing shared.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (from the next one on) on which `pred()` is true.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame on which `pred()` is false.
struct WaitWhile {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
