// Keeps its object on the world's NavMesh: Move() walks by an offset along the surface,
// sliding along edges and around active NavMeshObstacles; Warp() jumps to the nearest
// point of the mesh. A disabled agent does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float radius = 0.3f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // object height above the surface

    // Moves by `offset` (world units; its y is ignored, the mesh gives the height).
    void Move(Vec3 offset);
    // Jumps to the mesh point nearest `position`; false (and the object placed there
    // anyway) when no mesh is near.
    bool Warp(Vec3 position);
    // Last time Move was stopped short by an edge or an obstacle.
    bool blocked() const { return blocked_; }

private:
    bool blocked_ = false;
};

}  // namespace engine
