#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void NavMeshObstacle::OnEnable() {
    world().Get<NavObstacles>().Add(this);
}

void NavMeshObstacle::OnDisable() {
    if (NavObstacles* obstacles = world().Find<NavObstacles>()) obstacles->Remove(this);
}

void NavObstacles::Remove(NavMeshObstacle* obstacle) {
    live_.erase(std::remove(live_.begin(), live_.end(), obstacle), live_.end());
}

void NavMeshObstacle::Refresh() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    box_.half = glm::abs(size * scale) * 0.5f;
    box_.rot = t.rotation();
    box_.c = t.TransformPoint(center);
    box_.transform = &t;
    box_.poseChanges = t.poseChanges();
    box_.center = center;
    box_.size = size;
    box_.reachKnown = false;
}

float NavMeshObstacle::Reach(float radius, float height) const {
    if (!box_.reachKnown || radius != box_.radius || height != box_.height) {
        // Turning keeps lengths: an agent farther than the corner of the box grown by its
        // radius and height (with room for rounding) touches it in no turn.
        const Vec3 half = box_.half;
        const Vec3 corner(half.x + radius, half.y + std::fabs(height), half.z + radius);
        box_.reach = 1.01f * glm::dot(corner, corner) + 1e-6f;
        box_.radius = radius;
        box_.height = height;
        box_.reachKnown = true;
    }
    return box_.reach;
}

bool NavMeshObstacle::PushOut(Vec3& p, float radius, float height) const {
    const Box& box = WorldBox();
    const Vec3 d = p - box.c;
    // Not finite: the full test.
    const float far = glm::dot(d, d);
    if (std::isfinite(far) && far > Reach(radius, height)) return false;
    return PushOutNear(p, d, radius, height);
}

bool NavMeshObstacle::PushOutNear(Vec3& p, Vec3 d, float radius, float height) const {
    const Vec3 half = box_.half;
    const Quat rot = box_.rot;
    const Vec3 c = box_.c;
    const Vec3 local = glm::inverse(rot) * d;
    // The agent spans [p.y, p.y + height]; no contact when it passes over or under.
    if (local.y + height < -half.y || local.y > half.y) return false;
    const float ex = half.x + radius, ez = half.z + radius;
    if (std::fabs(local.x) >= ex || std::fabs(local.z) >= ez) return false;
    Vec3 out = local;
    const float dx = ex - std::fabs(local.x), dz = ez - std::fabs(local.z);
    if (dx < dz)
        out.x = std::copysign(ex, local.x == 0.0f ? 1.0f : local.x);
    else
        out.z = std::copysign(ez, local.z == 0.0f ? 1.0f : local.z);
    const Vec3 world = c + rot * out;
    p.x = world.x;
    p.z = world.z;
    return true;
}

}  // namespace engine
