// A box that agents cannot walk into while its object is active and the component
// enabled (ore veins). Agents are pushed out of it after each move, so switching it off
// frees the way at once, with no rebuild of the mesh.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    Vec3 center{0.0f};  // local space
    Vec3 size{1.0f};    // local space, scaled by the object

    void OnEnable() override;
    void OnDisable() override;

    // Every live obstacle of the current world, in activation order.
    static const std::vector<NavMeshObstacle*>& Active();
    // Pushes `p` (an agent's foot point) out of this box grown by `radius` on x and z,
    // along the shortest way in the box's own frame. True when it was inside.
    bool PushOut(Vec3& p, float radius, float height) const;
};

}  // namespace engine
