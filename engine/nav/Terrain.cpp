/*
 * Samples the heights into a grid of vertices, then joins each cell's four corners with two
 * triangles; both passes rely on the same index, z * n + x.
 */
#include "engine/nav/Terrain.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Mesh> Terrain::BuildMesh() const {
    auto mesh = std::make_shared<Mesh>();
    // At least 2, so that the divisions by n - 1 below never divide by zero.
    const int n = std::max(2, resolution);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const std::size_t i = static_cast<std::size_t>(z) * static_cast<std::size_t>(n) +
                                  static_cast<std::size_t>(x);
            const float h = i < heights.size() ? heights[i] : 0.0f;
            mesh->positions.emplace_back(
                size.x * static_cast<float>(x) / static_cast<float>(n - 1), h * size.y,
                size.z * static_cast<float>(z) / static_cast<float>(n - 1));
        }
    }
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            // With n = 3, the cell at x = 1, z = 0 has corners 1, 2, 4, 5 and gives triangles
            // 1,5,2 and 1,4,5.
            const auto a = static_cast<std::uint32_t>(z * n + x);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(n), d = c + 1;
            // Facing up: cross(b − a, c − a) points to +y, as for every mesh.
            mesh->indices.insert(mesh->indices.end(), {a, d, b, a, c, d});
        }
    }
    return mesh;
}

}  // namespace engine
