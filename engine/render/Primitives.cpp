#include "engine/render/Primitives.h"

namespace engine {

void Primitives::AppendBox(Mesh& mesh, Vec3 size, Vec3 center, Vec4 color) {
    const Vec3 h = size * 0.5f;
    // Each face: outward normal and two axes u, v with cross(u, v) == normal, so the
    // corners (−u−v, +u−v, +u+v, −u+v) wind the way the normal points.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            mesh.positions.push_back(center + (f.n + f.u * c.x + f.v * c.y) * h);
            mesh.normals.push_back(f.n);
            mesh.uvs.push_back(c * 0.5f + Vec2(0.5f));
            mesh.colors.push_back(color);
        }
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.Touch();
}

std::shared_ptr<Mesh> Primitives::Box(Vec3 size, Vec3 center) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    AppendBox(*mesh, size, center);
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Plane(Vec2 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    const Vec3 h(size.x * 0.5f, 0.0f, size.y * 0.5f);
    mesh->positions = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
    mesh->normals.assign(4, Vec3(0, 1, 0));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // cross(b − a, c − a) points up (+y).
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

}  // namespace engine
