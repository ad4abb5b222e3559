/*
 * Records in a routine's RoutineState what it waits for and which frame to resume. Awaiting a
 * child shares the state with it and makes it the leaf; when the child ends, its parent becomes
 * the leaf and runs on at once. The waits call Suspend first and then add what is their own.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineRunner.h"

namespace engine {
namespace {
// Clears `until`, so waits with a predicate set it afterwards; without a state or a current runner
// nothing is recorded.
void Suspend(Routine::Handle h, WaitKind kind, double wakeAt = 0.0) {
    RoutineState* s = h.promise().state;
    RoutineRunner* r = CurrentRunner();
    if (!s || !r) return;
    s->leaf = h;
    s->wait = kind;
    s->wakeAt = wakeAt;
    s->suspendedFrame = r->frame();
    s->until = nullptr;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // Hand control back to the awaiting routine; its Routine temporary frees this frame.
        if (p.state) p.state->leaf = p.parent;
        return p.parent;
    }
    // A root routine has no parent to continue, so control goes back to whoever resumed it.
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.state = parent.promise().state;
    cp.parent = parent;
    if (cp.state) cp.state->leaf = child;
    return child;
}

void Routine::ChildAwaiter::await_resume() noexcept {
    if (child) child.promise().parent = {};
}

// At game time 10.0 a wait of 0.5 seconds records a wake time of 10.5.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineRunner* r = CurrentRunner();
    Suspend(h, WaitKind::GameSeconds, (r ? r->gameTime() : 0.0) + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineRunner* r = CurrentRunner();
    Suspend(h, WaitKind::RealSeconds, (r ? r->realTime() : 0.0) + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::NextFrame);
}

// Awaited in frame 7 outside the end-of-frame pass, it records 6, as if begun a frame earlier;
// awaited during the pass, it records 7.
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::EndOfFrame);
    RoutineRunner* r = CurrentRunner();
    if (r) r->NoteEndOfFrameWait();
    // Awaited during the end-of-frame pass itself: wait for the next frame's end.
    if (r && r->inEndOfFrame())
        h.promise().state->suspendedFrame = r->frame();
    else if (h.promise().state)
        h.promise().state->suspendedFrame = (r ? r->frame() : 0) - 1;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Until);
    if (h.promise().state) h.promise().state->until = pred;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Until);
    if (h.promise().state) {
        auto p = pred;
        h.promise().state->until = [p] { return !p(); };
    }
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Until);
    if (h.promise().state) {
        // Held weakly, so waiting does not keep the other routine's record alive; a vanished
        // record counts as ended.
        std::weak_ptr<RoutineState> w = state_;
        h.promise().state->until = [w] {
            auto s = w.lock();
            return !s || s->finished();
        };
    }
}

}  // namespace engine
