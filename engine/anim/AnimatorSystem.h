// The per-world service that advances every live Animator once per frame, in
// Phase::Animation (after tweens, before physics), by game time. Animators add themselves
// when enabled and leave when disabled; the service holds only weak handles.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AnimatorSystem : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Animator;

    explicit AnimatorSystem(World& world) : world_(world) {}

    void OnPhase(Phase phase) override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    int count() const { return static_cast<int>(animators_.size()); }

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;  // in order of enabling
    std::vector<Ref<Animator>> snapshot_;   // the frame's copy of animators_
    Animator::EventBuffers buffers_;        // lent to each animator in turn
};

}  // namespace engine
