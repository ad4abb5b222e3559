#include "game/scene/SceneryMeshes.h"

#include <array>
#include <cstdint>

using engine::Vec2;
using engine::Vec3;

namespace SceneryMeshes {
namespace {

// Appends one face with outward normal `n`; `u` and `v` are half edges chosen so that
// cross(u, v) = −n (as the top face x then z). The corners are wound from −u−v through
// u+v to u−v, so that cross(b − a, c − a) points out of the solid as every mesh expects;
// wound the other way, a box shows its inner bottom face and a sheet of water is culled.
void Face(engine::Mesh& m, Vec3 centre, Vec3 n, Vec3 u, Vec3 v, Vec2 uvSize) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const std::array<Vec2, 4> corners = {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)};
    for (const Vec2& c : corners) {
        m.positions.push_back(centre + u * c.x + v * c.y);
        m.normals.push_back(n);
        m.uvs.push_back((c * 0.5f + 0.5f) * uvSize);
    }
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
        m.indices.push_back(base + i);
}

}  // namespace

std::shared_ptr<engine::Mesh> Box(Vec3 min, Vec3 max, bool tiled) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "box";
    const Vec3 c = (min + max) * 0.5f;
    const Vec3 h = (max - min) * 0.5f;
    const Vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    const Vec3 size = max - min;
    auto uv = [tiled](float a, float b) { return tiled ? Vec2(a, b) : Vec2(1.0f); };
    Face(*m, c + y, Vec3(0, 1, 0), x, z, uv(size.x, size.z));
    Face(*m, c - y, Vec3(0, -1, 0), z, x, uv(size.z, size.x));
    Face(*m, c + x, Vec3(1, 0, 0), z, y, uv(size.z, size.y));
    Face(*m, c - x, Vec3(-1, 0, 0), y, z, uv(size.y, size.z));
    Face(*m, c + z, Vec3(0, 0, 1), y, x, uv(size.y, size.x));
    Face(*m, c - z, Vec3(0, 0, -1), x, y, uv(size.x, size.y));
    return m;
}

std::shared_ptr<engine::Mesh> FloorMesh() {
    auto m = Box(Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, 0.0f, 0.5f));
    m->name = "floor";
    return m;
}

std::shared_ptr<engine::Mesh> BridgeMesh(float width, float nearZ, float farZ, float topY) {
    auto m = Box(Vec3(-width * 0.5f, topY - 0.3f, nearZ), Vec3(width * 0.5f, topY, farZ), true);
    m->name = "bridge";
    return m;
}

std::shared_ptr<engine::Mesh> WaterMesh(float sizeX, float sizeZ) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "water";
    Face(*m, Vec3(0.0f), Vec3(0, 1, 0), Vec3(sizeX * 0.5f, 0, 0), Vec3(0, 0, sizeZ * 0.5f),
         Vec2(sizeX, sizeZ) * 0.125f);
    return m;
}

std::shared_ptr<engine::Mesh> ZonePadMesh(float sizeX, float sizeZ) {
    auto m = Box(Vec3(-sizeX * 0.5f, 0.0f, -sizeZ * 0.5f), Vec3(sizeX * 0.5f, 0.04f, sizeZ * 0.5f));
    m->name = "zone pad";
    return m;
}

}  // namespace SceneryMeshes
