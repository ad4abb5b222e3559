#include "engine/tween/RotateTween.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

RotateTween::RotateTween(TweenLife life, Transform& transform, Vec3 endEuler, float duration,
                         RotateMode mode, bool local)
    : Tween(std::move(life), &transform, duration),
      transform_(transform),
      endEuler_(endEuler),
      mode_(mode),
      local_(local) {}

Quat RotateTween::Read() const {
    return local_ ? transform_.localRotation() : transform_.rotation();
}

void RotateTween::Write(Quat q) {
    if (local_)
        transform_.SetLocalRotation(q);
    else
        transform_.SetRotation(q);
}

void RotateTween::Begin() {
    startQ_ = glm::normalize(Read());
    endQ_ = Euler(endEuler_);
    startEuler_ = EulerAngles(startQ_);
}

void RotateTween::Apply(float eased, int increments) {
    if (mode_ == RotateMode::Beyond360) {
        const Vec3 change = endEuler_ - startEuler_;
        Write(Euler(startEuler_ + change * (static_cast<float>(increments) + eased)));
        return;
    }
    // slerp is not clamped to [0, 1], so overshooting easings turn past the end and back.
    Quat q = glm::normalize(glm::slerp(startQ_, endQ_, eased));
    if (increments != 0) {
        // Each finished loop has turned by `change`; the turn count is applied as one angle
        // about its axis rather than as a product, which drifts after many loops.
        Quat change = glm::normalize(endQ_ * glm::inverse(startQ_));
        if (change.w < 0.0f) change = -change;
        const float angle = glm::angle(change);
        if (angle > 1e-6f) {
            const Quat turns =
                glm::angleAxis(angle * static_cast<float>(increments), glm::axis(change));
            q = glm::normalize(turns * q);
        }
    }
    Write(q);
}

}  // namespace engine
