// Tiny walkable meshes for navigation tests.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace testsupport {

// A flat rectangle at height y from (x0, z0) to (x1, z1), facing up: cross(b − a, c − a)
// points to +y, as for every mesh.
inline std::shared_ptr<engine::Mesh> FloorQuad(float x0, float z0, float x1, float z1,
                                               float y = 0.0f) {
    auto m = std::make_shared<engine::Mesh>();
    m->positions = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

}  // namespace testsupport
