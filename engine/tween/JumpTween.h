// A parabolic move of a transform's world or local position to an end point: the straight
// line from start to end plus `jumps` equal arcs, each rising `height` units above the line
// at its middle and landing back on it. The easing shapes progress along the whole jump;
// every arc lands exactly on the line, the last one on the end point.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class JumpTween final : public Tween {
public:
    // Create through DoJump / DoLocalJump. `jumps` below 1 counts as 1.
    JumpTween(TweenLife life, Transform& transform, Vec3 end, float height, int jumps,
              float duration, bool local);

protected:
    void Begin() override;
    void Apply(float eased, int increments) override;

private:
    Transform& transform_;
    Vec3 end_;
    Vec3 start_{0.0f};
    float height_;
    int jumps_;
    bool local_;
};

}  // namespace engine
