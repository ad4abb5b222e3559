// Shakes a transform's local rotation about its start and returns it there. The shake is a
// chain of `vibrato` turns per second (at least two in all), each one swung the other way
// from the last and bent aside by up to `randomness` degrees, of `strength` degrees per
// axis; with fade-out the swings shrink to nothing toward the end. Directions come from
// engine::Random, so a seeded run shakes the same way. Its default easing is linear, so the
// swings are evenly spaced in time.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class ShakeTween final : public Tween {
public:
    // Create through DoShakeRotation.
    ShakeTween(TweenLife life, Transform& transform, float duration, Vec3 strength, int vibrato,
               float randomness, bool fadeOut);

protected:
    void Begin() override;
    void Apply(float eased, int increments) override;

private:
    Transform& transform_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Vec3> points_;  // Euler offsets in degrees; the first and last are zero
};

}  // namespace engine
