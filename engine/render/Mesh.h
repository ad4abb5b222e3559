// Triangle mesh data on the CPU. Shared between filters with std::shared_ptr; the renderer
// uploads it and re-uploads when `version` changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty or one per position
    std::vector<Vec2> uvs;      // empty or one per position
    // Empty or one per position: the vertex tint, multiplied by the material colour; one
    // with a negative alpha is a fixed colour (alpha negated) that the material leaves as is.
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    std::uint64_t version = 1;

    Bounds bounds() const;
    // Fills `normals` with flat-ish averaged normals from the triangles.
    void RecalculateNormals();
    void Touch() { ++version; }
};

}  // namespace engine
