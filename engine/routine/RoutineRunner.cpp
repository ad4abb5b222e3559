#include "engine/routine/RoutineRunner.h"

#include <algorithm>

namespace engine {
namespace {
RoutineRunner* g_current = nullptr;
// Tolerance for clock comparisons, so that 3 × (1/60) reaches a 0.05 s wait.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineRunner* CurrentRunner() {
    return g_current;
}
void SetCurrentRunner(RoutineRunner* runner) {
    g_current = runner;
}

RoutineRunner::RoutineRunner() {
    // The states of this many routines running at once are made with the first runner and
    // go back to the block pool at once, so a scene reaching a new most of routines later
    // takes their storage from there instead of the heap.
    constexpr std::size_t kStatesMadeUpFront = 256;
    static const bool made = [] {
        std::vector<std::shared_ptr<RoutineState>> states;
        states.reserve(kStatesMadeUpFront);
        for (std::size_t i = 0; i < kStatesMadeUpFront; ++i)
            states.push_back(
                std::allocate_shared<RoutineState>(blockpool::Allocator<RoutineState>{}));
        return true;
    }();
    (void)made;
}

RoutineRunner::~RoutineRunner() {
    for (auto& s : states_) {
        if (s->root) s->root.destroy();
        s->root = {};
        s->stopped = true;
    }
    if (g_current == this) g_current = nullptr;
}

RoutineHandle RoutineRunner::Start(const void* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::allocate_shared<RoutineState>(blockpool::Allocator<RoutineState>{});
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    state->owner = owner;
    state->suspendedFrame = frame_;
    states_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineRunner::Resume(RoutineState& s) {
    RoutineRunner* previous = g_current;
    g_current = this;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    g_current = previous;
    if (s.finished()) Finish(s);
}

void RoutineRunner::Finish(RoutineState& s) {
    finishedWaiting_ = true;
    if (s.running) return;  // freed once its resume() has returned
    if (s.root) {
        auto root = std::exchange(s.root, {});
        root.destroy();
    }
    s.leaf = {};
    s.until = nullptr;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    auto s = handle.state();
    if (!s || s->finished()) return;
    s->stopped = true;
    Finish(*s);
}

void RoutineRunner::StopAll(const void* owner) {
    // By index: stopping may free frames whose destructors start nothing, but stay safe.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState* s = states_[i].get();
        if (s->owner == owner && !s->finished()) {
            s->stopped = true;
            Finish(*s);
        }
    }
}

int RoutineRunner::Count(const void* owner) const {
    int n = 0;
    for (const auto& s : states_) {
        if (!s->finished() && (!owner || s->owner == owner)) ++n;
    }
    return n;
}

void RoutineRunner::BeginFrame(long long frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
}

void RoutineRunner::Step() {
    ++stepping_;
    const std::size_t count = states_.size();  // routines started during the step wait
    // Raw pointers: a state leaves states_ only in Compact, after the step.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* s = states_[i].get();
        if (s->finished() || s->running || s->suspendedFrame >= frame_) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = gameTime_ + kTimeEpsilon >= s->wakeAt;
                break;
            case WaitKind::RealSeconds:
                ready = realTime_ + kTimeEpsilon >= s->wakeAt;
                break;
            case WaitKind::Until:
                ready = !s->until || s->until();
                break;
            case WaitKind::EndOfFrame:
                ready = false;
                break;
        }
        if (ready && !s->finished()) Resume(*s);
    }
    --stepping_;
    Compact();
}

void RoutineRunner::StepEndOfFrame() {
    if (endOfFrameWaits_) {
        endOfFrameWaits_ = false;  // set again by every wait still to come
        inEndOfFrame_ = true;
        ++stepping_;
        const std::size_t count = states_.size();
        for (std::size_t i = 0; i < count; ++i) {
            RoutineState* s = states_[i].get();
            if (s->finished() || s->wait != WaitKind::EndOfFrame) continue;
            if (s->running || s->suspendedFrame >= frame_) {
                endOfFrameWaits_ = true;
                continue;
            }
            Resume(*s);
        }
        --stepping_;
        inEndOfFrame_ = false;
    }
    Compact();
}

void RoutineRunner::Compact() {
    if (stepping_ > 0 || !finishedWaiting_) return;
    finishedWaiting_ = false;
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [this](const auto& s) {
                                     if (!s->finished()) return false;
                                     if (s->running) finishedWaiting_ = true;  // kept for now
                                     return !s->running;
                                 }),
                  states_.end());
}

}  // namespace engine
