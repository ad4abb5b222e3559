/*
 * Checks the meshes and object trees that CollectiblesArt builds, without stepping a frame. The
 * box test reads raw mesh data. The tree test puts the gem display, bone cases, one bone and the
 * diamond icon into one World and reads them back by child index, because the fixture finds places
 * and their models by index too.
 */
#include "game/collectibles/CollectiblesArt.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"

namespace {

// Every triangle wound as the renderer culls and the normals are made: cross(b − a, c − a)
// pointing away from the middle, its stored normals too. Inside out, the far faces show
// through unlit.
void ExpectWoundOutside(const engine::Mesh& m) {
    const engine::Vec3 centre = m.bounds().center;
    // Normals are read below through position indices, so the counts must match first. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(m.normals.size(), m.positions.size()) << m.name;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const engine::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                           c = m.positions[m.indices[i + 2]];
        // From the middle of the bounds to the middle of the triangle. On the 1 × 2 × 3 box, a +x
        // triangle has cross (6, 0, 0) and out.x 0.5, so the dot is 3.
        const engine::Vec3 out = (a + b + c) / 3.0f - centre;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), out), 0.0f) << m.name << " " << i / 3;
        EXPECT_GT(glm::dot(m.normals[m.indices[i]], out), 0.0f) << m.name << " " << i / 3;
    }
}

TEST(CollectiblesArtTest, BoxesAreClosedAndWoundOutward) {
    const auto box = CollectiblesArt::MakeBox({1.0f, 2.0f, 3.0f}, engine::Vec4(1.0f));
    // Six faces of two triangles, three indices each: 6 × 2 × 3 = 36.
    EXPECT_EQ(box->indices.size(), 36u);
    EXPECT_EQ(box->bounds().size, engine::Vec3(1.0f, 2.0f, 3.0f));
    ExpectWoundOutside(*box);
}

TEST(CollectiblesArtTest, TreesHaveTheChildOrderTheirComponentsRead) {
    engine::World world;
    auto mat = std::make_shared<engine::Material>();
    engine::GameObject* display = CollectiblesArt::BuildGemDisplay(world, nullptr, mat);
    ASSERT_EQ(display->transform().childCount(), 20);
    for (auto* place : display->transform().children()) {
        // Child 0 of a place is its model, the path PlaceModel in the fixture takes.
        engine::GameObject& model = place->GetChild(0)->gameObject();
        EXPECT_NE(model.GetComponent<engine::MeshFilter>(), nullptr);
        EXPECT_EQ(model.GetComponent<engine::MeshRenderer>()->sharedMaterial, mat);
    }

    engine::GameObject* cases = CollectiblesArt::BuildBoneCaseSet(world, nullptr, mat);
    ASSERT_EQ(cases->transform().childCount(), 20);
    for (auto* c : cases->transform().children()) {
        EXPECT_NE(c->gameObject().GetComponent<BoneCase>(), nullptr);
        ASSERT_EQ(c->childCount(), 4);  // three pieces, then the frame
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(
                c->GetChild(i)->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial,
                mat);
    }

    engine::GameObject* bone =
        CollectiblesArt::BuildBone(world, nullptr, 2, {1.0f, 0.0f, 4.0f}, mat);
    EXPECT_EQ(bone->GetComponent<Bone>()->Index, 2);
    EXPECT_EQ(bone->transform().position(), engine::Vec3(1.0f, 0.0f, 4.0f));
    ASSERT_NE(bone->transform().GetChild(0), nullptr);
    EXPECT_NE(bone->transform().GetChild(0)->GetChild(0), nullptr);  // the camera's target

    CollectiblesArt::RegisterDiaImageTemplate(world);
    engine::GameObject* icon = world.Instantiate(CollectiblesArt::kDiaImageTemplate);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->activeSelf());
    auto* rt = icon->GetComponent<engine::RectTransform>();
    // With both anchors at zero, the anchored position counts from the parent's zero corner, as
    // the burst's canvas coordinates do.
    EXPECT_EQ(rt->anchorMin(), engine::Vec2(0.0f));
    EXPECT_EQ(rt->anchorMax(), engine::Vec2(0.0f));
}

}  // namespace
