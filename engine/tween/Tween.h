// One running value animation, owned by its world's TweenService and reached through a
// shared handle (TweenPtr) that stays safe to use after the tween has ended.
//
//   DoMove(transform, end, 0.5f)->SetEase(Ease::OutBack)->SetLoops(2, LoopType::Yoyo)
//       ->OnComplete([] { ... });
//
// A tween waits out its delay, then reads its start value from the target on its first
// running frame, and plays `duration` seconds per loop. Game-time tweens advance by
// Time::deltaTime (stopped at time scale 0), real-time ones by Time::unscaledDeltaTime.
// Setters are meant to be chained right after creation, before the tween first runs.
//
// It ends in one of three ways:
//   completed  after its last loop, with the end value applied, then its completion runs once;
//   killed     by Kill() or KillTweensOf(target): no further change, no completion;
//   orphaned   its target was destroyed: it ends without touching the target, no completion.
// Tweens with infinite loops (-1) only end by kill or by losing their target.
#pragma once

#include <memory>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class LoopType {
    Restart,      // every loop plays from start to end again
    Yoyo,         // odd loops play back from end to start
    Incremental,  // every loop continues from where the last ended, by the same change
};

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// What keeps a tween's target alive: a world object (read through its weak Ref; a
// GameObject, or the GameObject of a Component, also counts as gone from the moment it is
// destroyed, before it is freed at the end of the frame) or a shared resource (a material,
// read through a weak_ptr). Default: always alive.
class TweenLife {
public:
    TweenLife() = default;
    TweenLife(Ref<Object> object);
    TweenLife(std::weak_ptr<const void> shared) : shared_(std::move(shared)), kind_(Kind::Shared) {}

    bool alive() const;

private:
    enum class Kind { None, Object, Shared };
    Ref<Object> object_;
    Ref<GameObject> owner_;  // the object whose destroyed flag ends the tween early, if any
    std::weak_ptr<const void> shared_;
    Kind kind_ = Kind::None;
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    // `loops` plays of `duration` each; -1 (any negative) repeats forever, 0 counts as 1.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait (on the tween's clock) before the start value is read; negative is 0.
    TweenPtr SetDelay(float seconds);
    // The action is kept inside the tween (no allocation) when it captures up to 64 bytes.
    TweenPtr OnComplete(InplaceFunction<void()> action);
    // true: advance by real (unscaled) time, so it runs on while the time scale is 0.
    TweenPtr SetRealTime(bool realTime = true);

    // Ends the tween where it is; its completion never runs. Safe on an ended tween.
    void Kill();
    // Waiting out its delay or playing: not completed, killed or orphaned.
    bool IsActive() const { return state_ == State::Active && life_.alive(); }
    bool IsComplete() const { return state_ == State::Completed; }

    // The object whose property it animates (a Transform, a Material, ...), for KillTweensOf.
    const void* target() const { return target_; }
    float duration() const { return duration_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }

    // Called by the TweenService once per frame with both clocks' frame lengths.
    void Advance(float gameDelta, float realDelta);
    // Completed, killed or orphaned; the service drops it.
    bool ended() const { return state_ != State::Active; }

protected:
    Tween(TweenLife life, const void* target, float duration);
    // A kind's own default easing, for its constructor (before any handle exists).
    void SetDefaultEase(Ease ease) { ease_ = ease; }

    // Reads the start value from the target (first running frame, after the delay).
    virtual void Begin() = 0;
    // Writes the value at eased progress `eased` (0 start, 1 end; may leave [0, 1]) of a
    // play that begins `increments` whole changes past the start (incremental loops; else 0).
    virtual void Apply(float eased, int increments) = 0;

private:
    enum class State { Active, Completed, Killed, Orphaned };

    void Sample(long long loop, float t);
    void Complete();

    TweenLife life_;
    const void* target_;
    float duration_;
    float delay_ = 0.0f;
    double elapsed_ = 0.0;  // double: endless loops run for hours
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool realTime_ = false;
    bool begun_ = false;
    State state_ = State::Active;
    InplaceFunction<void()> onComplete_;
};

}  // namespace engine
