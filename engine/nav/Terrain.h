// A height-field ground: `resolution` × `resolution` heights (0..1, times size.y) over
// size.x × size.z, from the object's position along +x and +z. Walkable for navigation.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class Terrain : public Component {
public:
    Vec3 size{10.0f, 1.0f, 10.0f};
    int resolution = 2;          // samples per side, at least 2
    std::vector<float> heights;  // row-major by z then x; missing samples are 0

    // Its surface as triangles in the object's local space (no rotation or scale).
    std::shared_ptr<Mesh> BuildMesh() const;
};

}  // namespace engine
