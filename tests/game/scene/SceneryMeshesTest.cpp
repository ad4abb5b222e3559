#include "game/scene/SceneryMeshes.h"

#include <gtest/gtest.h>

#include "game/art/MeshBuilder.h"

namespace {

using engine::Vec3;

// Every triangle winds so that cross(b − a, c − a) points along its stored normal, the way
// the renderer culls; a face wound the other way is invisible from outside.
void ExpectOutwardFaces(const engine::Mesh& m, const char* what) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[i]]), 0.0f)
            << what << " triangle " << i / 3;
    }
}

}  // namespace

TEST(SceneryMeshes, EveryShapeFacesOutward) {
    const struct {
        const char* what;
        std::shared_ptr<engine::Mesh> mesh;
        bool closed;
    } shapes[] = {
        {"box", SceneryMeshes::Box(Vec3(-1, -2, -3), Vec3(2, 0, 1)), true},
        {"tiled box", SceneryMeshes::Box(Vec3(-16, -1, -16), Vec3(16, 0, 0), true), true},
        {"floor", SceneryMeshes::FloorMesh(), true},
        {"bridge", SceneryMeshes::BridgeMesh(3.0f, -14.5f, 2.0f, 0.05f), true},
        {"zone pad", SceneryMeshes::ZonePadMesh(2.0f, 3.0f), true},
        {"water", SceneryMeshes::WaterMesh(120.0f, 160.0f), false},
    };
    for (const auto& s : shapes) {
        ExpectOutwardFaces(*s.mesh, s.what);
        if (s.closed) {
            EXPECT_GT(art::CheckMesh(*s.mesh).volume, 0.0f) << s.what;
        }
    }
    // The water is seen from above.
    const auto water = SceneryMeshes::WaterMesh(4.0f, 4.0f);
    EXPECT_GT(water->normals.front().y, 0.0f);
}
