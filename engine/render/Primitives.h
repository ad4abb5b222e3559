// Low-poly meshes made in code. Faces have their own vertices (hard edges), outward
// normals, uvs 0..1 per face, and triangles wound the way Mesh expects.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
public:
    // An axis-aligned box of `size` centred on `center`.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1.0f), Vec3 center = Vec3(0.0f));
    // A flat rectangle in the x-z plane facing +y, `size` along x and z, centred at 0.
    static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(1.0f));
    // Appends the box to `mesh` with a vertex colour (builds figures of several boxes).
    static void AppendBox(Mesh& mesh, Vec3 size, Vec3 center, Vec4 color = Vec4(1.0f));
};

}  // namespace engine
