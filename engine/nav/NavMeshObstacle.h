// A box that agents cannot walk into while its object is active and the component
// enabled (ore veins). Agents are pushed out of it after each move, so switching it off
// frees the way at once, with no rebuild of the mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    Vec3 center{0.0f};  // local space
    Vec3 size{1.0f};    // local space, scaled by the object

    void OnEnable() override;
    void OnDisable() override;

    // Pushes `p` (an agent's foot point) out of this box grown by `radius` on x and z,
    // along the shortest way in the box's own frame. True when it was inside.
    bool PushOut(Vec3& p, float radius, float height) const;

private:
    // The box in world space: half extents, turn and centre, and what they were made from;
    // and the squared distance beyond which an agent of `radius` and `height` cannot touch it.
    struct Box {
        Vec3 half{0.0f};
        Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 c{0.0f};
        const Transform* transform = nullptr;  // this component's, once known
        std::uint64_t poseChanges = 0;
        Vec3 center{0.0f};
        Vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        float reach = 0.0f;
        bool reachKnown = false;
    };
    // The box as it is now: an unchanged transform keeps its world pose and lossy scale
    // (see Transform::poseChanges), so the box is made again only after a change.
    const Box& WorldBox() const {
        if (!box_.transform || box_.transform->poseChanges() != box_.poseChanges ||
            center != box_.center || size != box_.size) {
            Refresh();
        }
        return box_;
    }
    void Refresh() const;
    // PushOut for a point `d` from the box's centre that may be close enough to touch.
    bool PushOutNear(Vec3& p, Vec3 d, float radius, float height) const;
    float Reach(float radius, float height) const;

    mutable Box box_;
};

// The live obstacles of one world, in the order they were enabled (World::Get<NavObstacles>()).
class NavObstacles : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::NavObstacles;

    explicit NavObstacles(World& /*world*/) {}

    void Add(NavMeshObstacle* obstacle) { live_.push_back(obstacle); }
    void Remove(NavMeshObstacle* obstacle);
    const std::vector<NavMeshObstacle*>& live() const { return live_; }

private:
    std::vector<NavMeshObstacle*> live_;
};

}  // namespace engine
