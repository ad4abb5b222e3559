#include <gtest/gtest.h>

#include <algorithm>

#include "game/art/MeshBuilder.h"

using namespace art;
using engine::Euler;

namespace {

// Every face normal leans away from the solid's centre (true of convex solids).
bool NormalsPointOutward(const engine::Mesh& m, Vec3 centre) {
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0.0f) return false;
        if (glm::dot(m.normals[m.indices[t]], n) <= 0.0f) return false;
    }
    return true;
}

}  // namespace

TEST(MeshBuilder, PrimitivesAreClosedOutwardSolidsOfTheRightVolume) {
    struct Case {
        const char* name;
        void (*build)(MeshBuilder&);
        Vec3 centre;
        float volume;
        float tolerance;
    };
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.Box(Vec3(1, 2, 3), Vec3(1, 0, 0)); }, Vec3(1, 0, 0), 6,
         1e-4f},
        {"bevelled box", [](MeshBuilder& b) { b.BeveledBox(Vec3(1), 0.1f); }, Vec3(0), 0.97f,
         0.03f},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder(1, 1, 2, 64); }, Vec3(0, 1, 0), 6.27f, 0.05f},
        {"cone", [](MeshBuilder& b) { b.Cone(1, 3, 64); }, Vec3(0, 0.75f, 0), 3.13f, 0.05f},
        {"sphere", [](MeshBuilder& b) { b.Sphere(1, 32, 16); }, Vec3(0), 4.12f, 0.1f},
        {"turned, mirrored box",
         [](MeshBuilder& b) { b.At(Vec3(0), Euler(30, 40, 0), Vec3(-1, 1, 2)).Box(Vec3(1)); },
         Vec3(0), 2, 1e-4f},
        {"frustum with a twisted top",
         [](MeshBuilder& b) {
             b.Loft(MeshBuilder::Polygon(5), {{1, 0, 0}, {0.5f, 1, 20}});
         },
         Vec3(0, 0.4f, 0), 1.4f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.build(b);
        const MeshCheck check = CheckMesh(b.mesh());
        EXPECT_TRUE(check.indicesValid);
        EXPECT_TRUE(check.normalsUnit);
        EXPECT_TRUE(check.closed);
        EXPECT_NEAR(check.volume, c.volume, c.tolerance);
        EXPECT_TRUE(NormalsPointOutward(b.mesh(), c.centre));
    }
}

TEST(MeshBuilder, StarOutlinesAndApexesStayClosedAndPositive) {
    MeshBuilder b;
    b.Loft(MeshBuilder::Star(5, 0.4f), {{0, 0, 0}, {1, 0.3f, 10}, {0.5f, 0.6f, 30}});
    const MeshCheck check = CheckMesh(b.mesh());
    EXPECT_TRUE(check.closed);
    EXPECT_GT(check.volume, 0.0f);

    // Clockwise outlines and falling rings are put right, not turned inside out.
    MeshBuilder reversed;
    auto outline = MeshBuilder::Polygon(6);
    std::reverse(outline.begin(), outline.end());
    reversed.Loft(outline, {{1, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(CheckMesh(reversed.mesh()).closed);
    EXPECT_GT(CheckMesh(reversed.mesh()).volume, 0.0f);
}

TEST(MeshBuilder, MergeCarriesPlacementColourAndWinding) {
    MeshBuilder part;
    part.Color(Vec4(1, 0, 0, 1)).Box(Vec3(1));
    MeshBuilder whole;
    whole.Color(Vec4(0.5f, 1, 1, 1))
        .At(Vec3(5, 0, 0), engine::Identity(), Vec3(-2, 1, 1))
        .Merge(part.mesh());
    const engine::Mesh& m = whole.mesh();
    EXPECT_NEAR(m.bounds().center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(m.bounds().size.x, 2.0f, 1e-5f);
    EXPECT_EQ(m.colors[0], Vec4(0.5f, 0, 0, 1));
    const MeshCheck check = CheckMesh(m);
    EXPECT_TRUE(check.closed);
    EXPECT_NEAR(check.volume, 2.0f, 1e-4f);
    EXPECT_TRUE(NormalsPointOutward(m, Vec3(5, 0, 0)));
}

TEST(MeshBuilder, CheckFindsOpenAndBrokenMeshes) {
    MeshBuilder plane;
    plane.Plane(Vec2(1));
    EXPECT_FALSE(CheckMesh(plane.mesh()).closed);

    engine::Mesh broken = plane.mesh();
    broken.indices.push_back(99);
    EXPECT_FALSE(CheckMesh(broken).indicesValid);

    MeshBuilder box;
    box.Box(Vec3(1));
    engine::Mesh flipped = box.mesh();
    std::swap(flipped.indices[0], flipped.indices[1]);
    EXPECT_FALSE(CheckMesh(flipped).closed);
}
