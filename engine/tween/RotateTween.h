// A tween of a transform's world or local rotation toward Euler angles (degrees).
//   Shortest:  the shortest turn between the two orientations (a quaternion slerp); end
//              angles that describe the same orientation as the start give no turn.
//   Beyond360: the Euler angles themselves are interpolated, so (0, 360, 0) from rest is one
//              full turn about y and (0, 720, 0) two; for spins.
// Incremental loops turn on by the same change each loop (endless spin: 360° about y).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode { Shortest, Beyond360 };

class RotateTween final : public Tween {
public:
    // Create through DoRotate / DoLocalRotate. `transform` must be guarded by `life`.
    RotateTween(TweenLife life, Transform& transform, Vec3 endEuler, float duration,
                RotateMode mode, bool local);

protected:
    void Begin() override;
    void Apply(float eased, int increments) override;

private:
    Quat Read() const;
    void Write(Quat q);

    Transform& transform_;
    Vec3 endEuler_;
    RotateMode mode_;
    bool local_;
    Quat startQ_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat endQ_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 startEuler_{0.0f};
};

}  // namespace engine
