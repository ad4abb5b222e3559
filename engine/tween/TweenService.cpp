/*
 * Keeps running tweens in tweens_ and newcomers in added_. Each Tweens phase merges the newcomers,
 * advances the merged list and then drops whatever ended. Advance can run completions that call
 * Add, so added_ takes them and tweens_ never grows during the loop.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

TweenPtr TweenService::Add(TweenPtr tween) {
    if (tween) added_.push_back(tween);
    return tween;
}

int TweenService::KillTweensOf(const void* target) {
    int killed = 0;
    auto killIn = [&](std::vector<TweenPtr>& list) {
        for (auto& t : list) {
            // A tween whose target died since its last Advance is already inactive here, so it is
            // not counted, though activeCount still includes it.
            if (t->target() == target && t->IsActive()) {
                t->Kill();
                ++killed;
            }
        }
    };
    killIn(tweens_);
    killIn(added_);
    return killed;
}

int TweenService::activeCount() const {
    auto count = [](const std::vector<TweenPtr>& list) {
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const TweenPtr& t) { return !t->ended(); }));
    };
    return count(tweens_) + count(added_);
}

void TweenService::OnPhase(Phase phase) {
    if (phase != Phase::Tweens) return;
    if (!added_.empty()) {
        tweens_.insert(tweens_.end(), added_.begin(), added_.end());
        added_.clear();
    }
    const float game = Time::deltaTime;
    const float real = Time::unscaledDeltaTime;
    // By index over the frame's list: completions may add tweens (to added_) or kill any.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        tweens_[i]->Advance(game, real);
    }
    // Ended tweens are removed only after the loop, so indices stay valid while it runs.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return t->ended(); }),
                  tweens_.end());
}

}  // namespace engine
