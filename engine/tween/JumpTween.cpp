#include "engine/tween/JumpTween.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

JumpTween::JumpTween(TweenLife life, Transform& transform, Vec3 end, float height, int jumps,
                     float duration, bool local)
    : Tween(std::move(life), &transform, duration),
      transform_(transform),
      end_(end),
      height_(height),
      jumps_(jumps < 1 ? 1 : jumps),
      local_(local) {}

void JumpTween::Begin() {
    start_ = local_ ? transform_.localPosition() : transform_.position();
}

void JumpTween::Apply(float eased, int increments) {
    const Vec3 change = end_ - start_;
    Vec3 p = start_ + change * (static_cast<float>(increments) + eased);
    // The arcs follow progress clamped to the jump: an overshooting easing must not start
    // a jump past the end or before the start.
    const float along = Clamp01(eased) * static_cast<float>(jumps_);
    const float phase = along - std::floor(along);  // 0 at every landing, ½ at every peak
    p.y += height_ * 4.0f * phase * (1.0f - phase);
    if (local_)
        transform_.SetLocalPosition(p);
    else
        transform_.SetPosition(p);
}

}  // namespace engine
