#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "game/art/MinerGear.h"
#include "game/art/SceneryArt.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A flat two-sided label must read left to right and upright from both sides: on the
// face seen from −z the texture's u runs along +x, on the one seen from +z along −x, and
// v runs up on both. Returns how many triangles face each way.
void ExpectReadableFromBothSides(const engine::Mesh& m, int& towardMinusZ, int& towardPlusZ) {
    towardMinusZ = towardPlusZ = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]],
                   p2 = m.positions[m.indices[i + 2]];
        const Vec2 t0 = m.uvs[m.indices[i]], t1 = m.uvs[m.indices[i + 1]],
                   t2 = m.uvs[m.indices[i + 2]];
        const Vec3 n = glm::cross(p1 - p0, p2 - p0);
        // Solve for the directions in which u and v grow across the triangle.
        const Vec3 e1 = p1 - p0, e2 = p2 - p0;
        const Vec2 d1 = t1 - t0, d2 = t2 - t0;
        const float r = 1.0f / (d1.x * d2.y - d2.x * d1.y);
        const Vec3 uDir = (e1 * d2.y - e2 * d1.y) * r;
        const Vec3 vDir = (e2 * d1.x - e1 * d2.x) * r;
        EXPECT_GT(vDir.y, 0.0f) << "triangle " << i / 3 << " reads upside down";
        if (n.z < 0.0f) {
            ++towardMinusZ;
            EXPECT_GT(uDir.x, 0.0f) << "triangle " << i / 3 << " reads mirrored from -z";
        } else {
            ++towardPlusZ;
            EXPECT_LT(uDir.x, 0.0f) << "triangle " << i / 3 << " reads mirrored from +z";
        }
    }
}

}  // namespace

TEST(LabelFaces, TheFullBagLabelReadsFromInFrontAndBehind) {
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("Root");
    engine::GameObject* label = art::BuildFullBagLabel(world, root->transform());
    const auto* filter = label->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    int front = 0, back = 0;
    ExpectReadableFromBothSides(*filter->sharedMesh, front, back);
    EXPECT_EQ(front, 2);
    EXPECT_EQ(back, 2);
}

TEST(LabelFaces, EveryZoneSignReadsFromInFrontAndBehind) {
    for (art::ZoneKind kind : {art::ZoneKind::Sell, art::ZoneKind::Upgrade,
                               art::ZoneKind::PickaxeShop, art::ZoneKind::HatShop}) {
        engine::World world;
        engine::GameObject* zone = art::BuildZone(world, kind);
        const auto* filter =
            zone->transform().GetChild(0)->gameObject().GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        int front = 0, back = 0;
        ExpectReadableFromBothSides(*filter->sharedMesh, front, back);
        EXPECT_EQ(front, 2) << static_cast<int>(kind);
        EXPECT_EQ(back, 2) << static_cast<int>(kind);
    }
}
