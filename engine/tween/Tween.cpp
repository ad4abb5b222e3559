#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Tolerance for reaching the end, so that 60 × (1/60) s completes a 1 s tween on frame 60.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TweenLife::TweenLife(Ref<Object> object) : object_(std::move(object)), kind_(Kind::Object) {
    Object* o = object_.get();
    if (auto* go = dynamic_cast<GameObject*>(o))
        owner_ = go;
    else if (auto* c = dynamic_cast<Component*>(o))
        owner_ = &c->gameObject();
}

bool TweenLife::alive() const {
    switch (kind_) {
        case Kind::Object:
            if (!object_) return false;
            if (GameObject* go = owner_.get()) return !go->destroyed();
            return true;
        case Kind::Shared:
            return !shared_.expired();
        case Kind::None:
            return true;
    }
    return false;
}

Tween::Tween(TweenLife life, const void* target, float duration)
    : life_(std::move(life)), target_(target), duration_(duration > 0.0f ? duration : 0.0f) {}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.0f ? seconds : 0.0f;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(InplaceFunction<void()> action) {
    onComplete_ = std::move(action);
    return shared_from_this();
}

TweenPtr Tween::SetRealTime(bool realTime) {
    realTime_ = realTime;
    return shared_from_this();
}

void Tween::Kill() {
    if (state_ != State::Active) return;
    state_ = State::Killed;
    onComplete_ = nullptr;  // it will never run; free what it holds now
}

void Tween::Advance(float gameDelta, float realDelta) {
    if (state_ != State::Active) return;
    if (!life_.alive()) {
        state_ = State::Orphaned;
        onComplete_ = nullptr;  // may hold handles to the dead target's neighbours
        return;
    }
    float dt = realTime_ ? realDelta : gameDelta;
    if (dt < 0.0f) dt = 0.0f;
    if (delay_ > 0.0f) {
        delay_ -= dt;
        if (delay_ > 0.0f) return;
        dt = -delay_;  // the rest of this frame already plays
        delay_ = 0.0f;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    elapsed_ += static_cast<double>(dt);
    // A zero-length tween has nothing to play: it lands on its end at once, loops or not.
    if (duration_ <= 0.0f) {
        Sample(loops_ > 0 ? loops_ - 1 : 0, 1.0f);
        Complete();
        return;
    }
    const double d = static_cast<double>(duration_);
    if (loops_ > 0 && elapsed_ + kTimeEpsilon >= d * loops_) {
        Sample(loops_ - 1, 1.0f);
        Complete();
        return;
    }
    const auto loop = static_cast<long long>(std::floor(elapsed_ / d));
    Sample(loop, static_cast<float>((elapsed_ - static_cast<double>(loop) * d) / d));
}

void Tween::Sample(long long loop, float t) {
    const bool backward = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
    const int increments = loopType_ == LoopType::Incremental ? static_cast<int>(loop) : 0;
    Apply(Evaluate(ease_, backward ? 1.0f - t : t), increments);
}

void Tween::Complete() {
    state_ = State::Completed;
    // Moved out first: the action may start tweens, kill this one, or drop the last handle.
    auto action = std::move(onComplete_);
    onComplete_ = nullptr;
    if (action) action();
}

}  // namespace engine
