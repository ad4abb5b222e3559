// The per-world owner of every tween; advances them once per frame in Phase::Tweens (after
// Update and routines). Reach it with world.Get<TweenService>(); game code uses the Do...
// creators of Tweens.h instead.
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenService : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Tweens;

    explicit TweenService(World& world) : world_(world) {}

    // Takes `tween` into the world. It first advances in this frame's tween phase, or in
    // the next frame's when added during the phase itself (e.g. from a completion).
    TweenPtr Add(TweenPtr tween);
    // Kills every tween animating `target`; returns how many were active.
    int KillTweensOf(const void* target);
    // Tweens added and not yet ended.
    int activeCount() const;

    void OnPhase(Phase phase) override;

    World& world() const { return world_; }

private:
    World& world_;
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;  // joins tweens_ at the start of the next phase
};

}  // namespace engine
