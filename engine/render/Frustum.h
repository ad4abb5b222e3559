// The six planes of a camera's view volume, for skipping what it cannot see. Built from a
// view-projection matrix in OpenGL's clip space (-w..w on every axis); planes point inward.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    // False only when the axis-aligned box (world centre, half sizes) lies wholly outside
    // one of the planes; a box that merely straddles a corner counts as seen.
    bool Intersects(Vec3 center, Vec3 halfSize) const;

    // The world-axis box around `localCenter` ± `localHalfSize` moved by `model`.
    static void Transform(const Mat4& model, Vec3 localCenter, Vec3 localHalfSize, Vec3& center,
                          Vec3& halfSize);

private:
    std::array<Vec4, 6> planes_{};  // xyz the inward normal, w the offset
};

}  // namespace engine
