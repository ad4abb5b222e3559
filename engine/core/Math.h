// Vector and rotation helpers in the game's convention: +x right, +y up, +z forward,
// Euler angles in degrees applied z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
// Euler angles in degrees, each in [0, 360), that Euler() turns back into q.
Vec3 EulerAngles(Quat q);

// A rotation whose +z looks along `forward` and whose +y leans toward `up`.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Rotation by `degrees` about `axis`.
Quat AngleAxis(float degrees, Vec3 axis);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

inline float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// Unit vector of v, or zero when v is (near) zero.
Vec3 Normalized(Vec3 v);

}  // namespace engine
