/*
 * Derives a mesh's axis-aligned box and its smoothed vertex normals from its positions and
 * triangles.
 */
#include "engine/render/Mesh.h"

namespace engine {

Bounds Mesh::bounds() const {
    // An empty mesh gives a zero box.
    if (positions.empty()) return {};
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = positions[indices[i]];
        const Vec3& b = positions[indices[i + 1]];
        const Vec3& c = positions[indices[i + 2]];
        // The cross product's length is twice the triangle's area, so larger triangles weigh more
        // in the shared sums.
        const Vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            normals[indices[i + k]] += n;
    }
    for (Vec3& n : normals)
        n = Normalized(n);
    Touch();
}

}  // namespace engine
