#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// glm::angleAxis, without the sine and cosine of a zero angle: sin(±0) is ±0 and cos(±0)
// is 1 exactly, so the result is the same to the bit.
Quat AxisTurn(float radians, Vec3 axis) {
    const float half = radians * 0.5f;
    if (half == 0.0f) return Quat(1.0f, axis * half);
    return Quat(std::cos(half), axis * std::sin(half));
}

}  // namespace

Quat Euler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    // A turn about one axis alone, the other two angles +0: the products below then come to
    // (cos, sin on that axis, +0 elsewhere) to the bit, signs of zero included, as long as
    // the half angle is finite and not zero (so that neither its sine nor its cosine is).
    std::uint32_t bits[3];
    static_assert(sizeof(bits) == sizeof(r));
    std::memcpy(bits, &r, sizeof(bits));
    const std::uint32_t bx = bits[0], by = bits[1], bz = bits[2];
    if ((by | bz) == 0 || (bx | bz) == 0 || (bx | by) == 0) {
        const int axis = (by | bz) == 0 ? 0 : ((bx | bz) == 0 ? 1 : 2);
        const float half = r[axis] * 0.5f;
        if (half != 0.0f && std::isfinite(half)) {
            Quat q(std::cos(half), 0.0f, 0.0f, 0.0f);
            q[axis] = std::sin(half);
            return q;
        }
    }
    const Quat qx = AxisTurn(r.x, Vec3(1, 0, 0));
    const Quat qy = AxisTurn(r.y, Vec3(0, 1, 0));
    const Quat qz = AxisTurn(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerAngles(Quat q) {
    // Decompose R = Ry * Rx * Rz. With m = mat3(q): m[2][1] = -sin(x) (column 2, row 1).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 360.0f - 1e-4f) w = 0.0f;
        return w;
    };
    return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(Quat a, Quat b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(glm::min(d, 1.0f)));
}

Mat4 TRS(Vec3 p, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

Vec3 Normalized(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}

}  // namespace engine
