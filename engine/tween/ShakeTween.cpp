/*
 * Plays a shake as a path of rotation offsets. Begin draws the whole path at random and stores the
 * start rotation; Apply then only interpolates along it, so Begin must come first. Each Begin
 * draws a new path.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Vec3 RandomDirection() {
    // Uniform on the sphere: uniform height and uniform angle around it.
    const float z = Random::Range(-1.0f, 1.0f);
    const float a = glm::radians(Random::Range(0.0f, 360.0f));
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
}

Vec3 AnyPerpendicular(Vec3 v) {
    // The cross product of near-parallel vectors is almost zero and cannot be normalised, so a
    // unit v close to x is crossed with y instead.
    const Vec3 other = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}
}  // namespace

ShakeTween::ShakeTween(TweenLife life, Transform& transform, float duration, Vec3 strength,
                       int vibrato, float randomness, bool fadeOut)
    : Tween(std::move(life), &transform, duration),
      transform_(transform),
      strength_(strength),
      vibrato_(vibrato < 1 ? 1 : vibrato),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {
    SetDefaultEase(Ease::Linear);
}

void ShakeTween::Begin() {
    start_ = transform_.localRotation();
    // A vibrato of 10 over 0.5 s gives 5 swings; over 0.05 s it truncates to 0 and is raised to 2.
    const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration()));
    points_.assign(1, Vec3(0.0f));
    Vec3 dir = RandomDirection();
    for (int i = 0; i < swings; ++i) {
        if (i > 0) {
            // Swing back through the start, bent aside about a random perpendicular axis.
            const Vec3 axis = AngleAxis(Random::Range(0.0f, 360.0f), dir) * AnyPerpendicular(dir);
            dir = glm::normalize(AngleAxis(Random::Range(-randomness_, randomness_), axis) * -dir);
        }
        // Five swings fade as 1, 0.8, 0.6, 0.4, 0.2; the closing zero point is added separately.
        const float fade =
            fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        points_.push_back(dir * strength_ * fade);
    }
    points_.push_back(Vec3(0.0f));
}

void ShakeTween::Apply(float eased, int /*increments*/) {
    if (points_.size() < 2) return;
    const auto segments = static_cast<float>(points_.size() - 1);
    const float at = Clamp01(eased) * segments;
    // At progress 1 the index would be the last point, which has no successor. With 7 points, at =
    // 6 is held to i = 5 and blends fully into point 6.
    const auto i = std::min(static_cast<std::size_t>(at), points_.size() - 2);
    const Vec3 offset = Lerp(points_[i], points_[i + 1], at - static_cast<float>(i));
    transform_.SetLocalRotation(start_ * Euler(offset));
}

}  // namespace engine
