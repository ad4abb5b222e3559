#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // Row i of the matrix (glm stores columns): a point is inside when
    // -w <= row_i · p <= w for i = x, y, z, that is (row_3 ± row_i) · p >= 0.
    auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 w = row(3);
    for (int i = 0; i < 3; ++i) {
        planes_[2 * static_cast<std::size_t>(i)] = w + row(i);
        planes_[2 * static_cast<std::size_t>(i) + 1] = w - row(i);
    }
}

bool Frustum::Intersects(Vec3 center, Vec3 halfSize) const {
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        const float reach =
            std::abs(n.x) * halfSize.x + std::abs(n.y) * halfSize.y + std::abs(n.z) * halfSize.z;
        if (glm::dot(n, center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

void Frustum::Transform(const Mat4& model, Vec3 localCenter, Vec3 localHalfSize, Vec3& center,
                        Vec3& halfSize) {
    center = Vec3(model * Vec4(localCenter, 1.0f));
    for (int r = 0; r < 3; ++r) {
        halfSize[r] = std::abs(model[0][r]) * localHalfSize.x +
                      std::abs(model[1][r]) * localHalfSize.y +
                      std::abs(model[2][r]) * localHalfSize.z;
    }
}

}  // namespace engine
