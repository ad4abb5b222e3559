#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
        animators_.emplace_back(animator);
    }
}

void AnimatorSystem::Remove(Animator* animator) {
    animators_.erase(
        std::remove_if(animators_.begin(), animators_.end(),
                       [animator](const Ref<Animator>& r) { return !r || r.get() == animator; }),
        animators_.end());
}

void AnimatorSystem::OnPhase(Phase phase) {
    if (phase != Phase::Animation) return;
    // Event handlers may enable, disable or destroy animators: walk a copy (kept for its
    // capacity).
    snapshot_.assign(animators_.begin(), animators_.end());
    // Lent out for the pass, so that a pass started from inside it works in lists of its own.
    Animator::EventBuffers buffers = std::move(buffers_);
    for (const Ref<Animator>& ref : snapshot_) {
        Animator* a = ref.get();
        if (a && &a->world() == &world_ && a->isActiveAndEnabled())
            a->Advance(Time::deltaTime, buffers);
    }
    buffers_ = std::move(buffers);
    snapshot_.clear();
}

}  // namespace engine
