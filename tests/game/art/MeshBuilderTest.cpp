/*
 * Checks the mesh builder's primitives, lofts and merging, and the passes that remove hidden
 * triangles and weld vertices. Shapes are built in memory and judged mainly through CheckMesh,
 * whose signed volume and closed flag reveal wrong winding. A separate helper tests outward
 * normals, but only for convex solids. The last tests compare an edited copy with the builder's
 * own mesh, so that mesh must stay unchanged as the reference.
 */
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
        // Length does not matter here, only the sign of the dot products. A triangle without area
        // has a zero cross product and fails too. The second check makes the stored normal agree
        // with the winding.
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
    // Flat solids have exact volumes, such as 1 * 2 * 3 = 6 for the box. Round ones are faceted
    // and fall slightly short: the cylinder gives 6.27 instead of 2π, about 6.283.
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
             // The rings read as scale, height and twist. Without the twist, a unit pentagon of
             // area 2.38 shrinking to half size over height 1 gives 2.38 * 1.75 / 3, about 1.39;
             // the wide tolerance covers the twist.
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
    // A ring of scale 0 shrinks to a single point, the apex. A star is not convex, so the outward
    // check does not apply and a positive volume stands in for it.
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
    // The scale of -2 doubles the width and mirrors the part. Mirroring reverses the winding, so
    // the merge must turn the triangles back, or the volume would come out as -2. Colours
    // multiply: red times (0.5, 1, 1) gives (0.5, 0, 0).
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
    // Swapping two corners reverses one triangle. No hole appears, but its edges now run the same
    // way as its neighbours', so closed must also depend on edge direction.
    std::swap(flipped.indices[0], flipped.indices[1]);
    EXPECT_FALSE(CheckMesh(flipped).closed);
}

TEST(MeshBuilder, TrianglesDeepInsideAConvexSolidGoWithTheirVertices) {
    MeshBuilder b;
    b.Box(Vec3(2));                 // the solid: triangles 0..11
    b.Box(Vec3(0.5f));              // wholly inside
    b.Box(Vec3(1), Vec3(1, 0, 0));  // through the +x face: only its −x face is inside
    b.Box(Vec3(1.9995f));           // within the margin of the surface
    engine::Mesh m = b.mesh();

    // Twelve triangles of the small box go, plus two from the third box's face at x = 0.5. The
    // last box lies 0.00025 below the surface, less than the 0.001 margin, and stays whole.
    EXPECT_EQ(RemoveTrianglesInside(m, 12, 12, 1e-3f), 14u);
    ASSERT_EQ(m.indices.size(), 3u * (12 + 0 + 10 + 12));
    EXPECT_TRUE(CheckMesh(m).indicesValid);
    EXPECT_EQ(m.positions.size(), m.indices.size()) << "every face keeps its own vertices";
    EXPECT_EQ(m.normals.size(), m.positions.size());
    // The solid is untouched and still first: what is left keeps its order.
    for (std::size_t i = 0; i < 36; ++i)
        EXPECT_EQ(m.positions[m.indices[i]], b.mesh().positions[b.mesh().indices[i]]);
    for (std::size_t t = 12; t < m.indices.size() / 3; ++t) {
        bool outside = false;
        // The small box's corners are only about 0.43 from the origin, so a kept triangle with a
        // corner beyond 0.9 cannot belong to it.
        for (int k = 0; k < 3; ++k)
            outside |= glm::length(m.positions[m.indices[3 * t + k]]) > 0.9f;
        EXPECT_TRUE(outside) << "triangle " << t << " lies within the small inner box";
    }

    // With no planes, "behind every plane" would hold for any point, so an empty solid must be
    // handled without removing everything.
    engine::Mesh none = b.mesh();
    EXPECT_EQ(RemoveTrianglesInside(none, 0, 0, 1e-3f), 0u) << "no solid hides nothing";
    EXPECT_EQ(none.indices, b.mesh().indices);
}

TEST(MeshBuilder, WeldingSharesOnlyWhollyEqualVerticesAndKeepsEveryCorner) {
    MeshBuilder b;
    b.Box(Vec3(1));
    b.Color(Vec4(1, 0, 0, 1)).Box(Vec3(1));  // the same corners in another colour
    engine::Mesh m = b.mesh();
    WeldVertices(m);
    // Each box has 6 faces of 4 corners, 24 in all. Corners of different faces share a position
    // but not a normal, so they stay separate.
    EXPECT_EQ(m.positions.size(), 2u * 24u) << "four corners a face, the colours kept apart";
    ASSERT_EQ(m.indices.size(), b.mesh().indices.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    for (std::size_t i = 0; i < m.indices.size(); ++i) {
        // Welding may renumber vertices but keeps the order of the corners, so corner i is
        // compared by what its index refers to, not by the index itself.
        const std::uint32_t was = b.mesh().indices[i], now = m.indices[i];
        EXPECT_EQ(m.positions[now], b.mesh().positions[was]) << i;
        EXPECT_EQ(m.normals[now], b.mesh().normals[was]) << i;
        EXPECT_EQ(m.uvs[now], b.mesh().uvs[was]) << i;
        EXPECT_EQ(m.colors[now], b.mesh().colors[was]) << i;
    }
}
