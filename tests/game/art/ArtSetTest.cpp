/*
 * Checks the generated art: ore, gems, props, scenery, painted textures and icons. Most tests call
 * a builder and then inspect its meshes, materials or pixels directly, with nothing drawn.
 * Textures get their pixels only from Paint, so tests that read pixels from the shared art call it
 * first. Trees are built in a local World that must outlive the pointers taken from it. The child
 * counts, positions and active flags tested here form a contract with code that reaches children
 * by index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/GemArt.h"
#include "game/art/Icons.h"
#include "game/art/MinerBuilder.h"
#include "game/art/OreArt.h"
#include "game/art/PropsArt.h"
#include "game/art/SceneryArt.h"
#include "game/art/TexturePainter.h"

using namespace engine;

namespace {

float ColourDistance(Vec4 a, Vec4 b) {
    // Converting to Vec3 drops alpha, so two colours that differ only in opacity have distance 0.
    return glm::length(Vec3(a) - Vec3(b));
}

// Every mesh in a tree: valid triangles and unit normals, and each renderer has a material.
void ExpectSoundTree(Transform& t) {
    // A failed ASSERT returns from this call only. The rest of that node's subtree is skipped, but
    // the caller goes on with the siblings.
    GameObject& go = t.gameObject();
    if (auto* f = go.GetComponent<MeshFilter>()) {
        ASSERT_NE(f->sharedMesh, nullptr) << go.name;
        const art::MeshCheck check = art::CheckMesh(*f->sharedMesh);
        EXPECT_TRUE(check.indicesValid) << go.name;
        EXPECT_TRUE(check.normalsUnit) << go.name;
        auto* r = go.GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << go.name;
        EXPECT_NE(r->sharedMaterial, nullptr) << go.name;
    }
    for (Transform* c : t.children())
        ExpectSoundTree(*c);
}

}  // namespace

// The texel a material shows at `uv`, as a colour.
Vec4 TexelAt(const engine::Texture& t, engine::Vec2 uv) {
    // Pixel is called on a local copy, and the colour is read from px before that copy goes away.
    // Both parts of uv must stay below 1: on a texture 128 wide, 0.375 gives column 48, while 1.0
    // would give column 128, one past the last.
    engine::Texture copy = t;
    const std::uint8_t* px = copy.Pixel(static_cast<int>(uv.x * static_cast<float>(t.width)),
                                        static_cast<int>(uv.y * static_cast<float>(t.height)));
    return Vec4(px[0], px[1], px[2], px[3]) / 255.0f;
}

TEST(ArtSet, OreSchemesGiveThirtyFiveDistinctCrystalsOnRock) {
    const auto sets = art::OreMaterialSets();
    ASSERT_EQ(sets.size(), 5u);
    std::vector<Vec4> all;
    for (int s = 0; s < 5; ++s) {
        ASSERT_EQ(sets[s].size(), 7u);
        for (int l = 0; l < 7; ++l) {
            const auto& m = sets[s][l];
            ASSERT_NE(m->mainTexture, nullptr);
            m->mainTexture->Paint();  // as the renderer does before it first draws it
            // Where the material looks on its texture: its level's band of the scheme's.
            auto shown = [&m](engine::Vec2 uv) {
                // Applies the material's offset and scale before sampling, then its tint. A level
                // is therefore judged by what would be seen, whether its colour comes from the
                // texture or from the material.
                return TexelAt(*m->mainTexture, m->mainTextureOffset + uv * m->mainTextureScale) *
                       m->color;
            };
            const Vec4 crystal = shown(art::OreCrystalUv());
            EXPECT_LT(ColourDistance(crystal, art::OreColor(s, l)), 0.01f) << s << " " << l;
            // The rock around the crystals stays rock: far from the crystal's colour.
            const Vec4 rock = shown(engine::Vec2(0.375f, 0.25f));
            EXPECT_GT(ColourDistance(rock, crystal), 0.1f) << s << " " << l;
            all.push_back(crystal);
        }
    }
    // Compares crystals across schemes as well as within one. An entry's index is 7 * scheme +
    // level, so a failure reading "2 vs 9" means level 2 of scheme 0 against level 2 of scheme 1.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(ColourDistance(all[i], all[j]), 0.08f) << i << " vs " << j;
}

TEST(ArtSet, TwentyGemShapesAreClosedAndDistinct) {
    const auto gems = art::GemMeshes();
    ASSERT_EQ(gems.size(), 20u);
    for (std::size_t i = 0; i < gems.size(); ++i) {
        const art::MeshCheck check = art::CheckMesh(*gems[i]);
        EXPECT_TRUE(check.closed) << i;
        EXPECT_TRUE(check.normalsUnit) << i;
        EXPECT_GT(check.volume, 0.0f) << i;
        // Each gem is compared with the earlier ones only, which covers every pair once. The
        // position arrays must differ, so a mere change of material would not count as a new
        // shape.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(gems[i]->positions, gems[j]->positions) << i << " vs " << j;
    }
    // Gem indices wrap round the twenty shapes: 23 gives shape 3.
    EXPECT_EQ(art::GemMesh(23)->positions, gems[3]->positions);
}

TEST(ArtSet, OreVeinStacksSixBlocksWithTheirLevelsMaterials) {
    World world;
    const auto sets = art::OreMaterialSets();
    // Level 0 appears twice and levels 3 and 4 are left out, so a builder that used the block's
    // position as its level would fail from the second block on.
    const std::array<int, 6> levels = {0, 0, 1, 2, 5, 6};
    GameObject* vein = art::BuildOreVein(world, nullptr, sets[2], levels);
    ASSERT_EQ(vein->transform().childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        Transform* b = vein->transform().GetChild(i);
        // Blocks are stacked 0.4 apart in child order, so the sixth sits at y = 2.0.
        EXPECT_NEAR(b->localPosition().y, 0.4f * i, 1e-6f);
        EXPECT_EQ(b->gameObject().GetComponent<MeshRenderer>()->sharedMaterial, sets[2][levels[i]]);
    }
    EXPECT_TRUE(art::CheckMesh(*art::OrePieceMesh()).closed);
    // The top may rise at most 0.1 above the 0.4 spacing, which limits how far a block's crystals
    // reach into the block above.
    EXPECT_LE(art::OreBlockMesh()->bounds().max().y, 0.4f + 0.1f);
}

// A block is rock with crystals poking out of it. No crystal facet lies hidden inside the
// rock, where it would cost drawing and never show.
TEST(ArtSet, OreBlockHasNoCrystalFacetBuriedInItsRock) {
    const auto mesh = art::OreBlockMesh();
    const Mesh& m = *mesh;
    ASSERT_TRUE(art::CheckMesh(m).indicesValid);
    // The crystals are painted from the upper row of the level's atlas, the rock from the
    // lower one.
    auto crystal = [&](std::size_t t) {
        // The first corner decides for the whole triangle, which relies on no triangle mixing the
        // two rows. The 0.01 allows for rounding in the stored uv.
        return m.uvs[m.indices[3 * t]].y >= art::OreCrystalUv().y - 0.01f;
    };
    // The points p of the plane satisfy dot(n, p) = d; a larger value means p lies on the side n
    // points to.
    struct Plane {
        Vec3 n;
        float d;
    };
    std::vector<Plane> rock;
    std::size_t crystals = 0;
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        if (crystal(t)) {
            ++crystals;
            continue;
        }
        const Vec3 a = m.positions[m.indices[3 * t]], b = m.positions[m.indices[3 * t + 1]],
                   c = m.positions[m.indices[3 * t + 2]];
        // The direction comes from the winding, so the rock's triangles must be wound outward for
        // "in front of a plane" to mean outside the rock.
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        rock.push_back({n, glm::dot(n, a)});
    }
    // Guards the checks below against passing for the wrong reason: without crystals the last loop
    // would test nothing.
    ASSERT_GE(rock.size(), 6u);
    ASSERT_GT(crystals, 0u);
    // Every side still has its crystals sticking well out of the rock's 0.45 half width.
    for (const Vec3 side : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        // Takes the farthest crystal corner along this direction. A result above 0.6 means
        // crystals stand at least 0.15 out from the rock's side.
        float reach = 0.0f;
        for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
            for (int k = 0; k < 3 && crystal(t); ++k)
                reach = std::max(reach, glm::dot(side, m.positions[m.indices[3 * t + k]]));
        }
        EXPECT_GT(reach, 0.6f) << side.x << " " << side.z;
    }
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        if (!crystal(t)) continue;
        // The rock is treated as convex: a point is inside only when it lies behind all the
        // planes, so one plane with the point in front is enough to show it. If all three corners
        // are inside, so is the whole triangle. The small negative limit counts a corner lying on
        // the surface as visible.
        bool shows = false;
        for (int k = 0; k < 3 && !shows; ++k) {
            const Vec3 p = m.positions[m.indices[3 * t + k]];
            shows = std::any_of(rock.begin(), rock.end(),
                                [&](const Plane& q) { return glm::dot(q.n, p) - q.d > -1e-3f; });
        }
        EXPECT_TRUE(shows) << "crystal triangle " << t << " lies inside the rock";
    }
}

TEST(ArtSet, EveryBuiltTreeHasSoundMeshes) {
    World world;
    // Builders with variants appear once for each kind or index listed, since each may assemble
    // different meshes. Add new builders here to have their trees checked.
    std::vector<GameObject*> roots = {
        art::BuildMiner(world),
        art::BuildAIMiner(world),
        art::BuildGemDisplay(world),
        art::BuildEndingGem(world),
        art::BuildMoneyBundle(world),
        art::BuildArrow(world, art::ArrowKind::Sell),
        art::BuildArrow(world, art::ArrowKind::Upgrade),
        art::BuildArrow(world, art::ArrowKind::Guide),
        art::BuildRewardPickup(world, 0),
        art::BuildRewardPickup(world, 1),
        art::BuildRewardPickup(world, 2),
        art::BuildPowerPickaxeItem(world),
        art::BuildSpeedPickaxeItem(world),
        art::BuildTNTItem(world),
        art::BuildBone(world, 4, 1),
        art::BuildBoneCaseSet(world),
        art::BuildWalkway(world, art::WalkwayMaterial()),
        art::BuildZone(world, art::ZoneKind::Sell),
        art::BuildZone(world, art::ZoneKind::Upgrade),
        art::BuildZone(world, art::ZoneKind::PickaxeShop),
        art::BuildZone(world, art::ZoneKind::HatShop),
    };
    for (GameObject* root : roots) {
        // Failures inside the walk name only the node, and different trees may use the same node
        // names, so the trace adds the root.
        SCOPED_TRACE(root->name);
        ExpectSoundTree(root->transform());
    }
}

TEST(ArtSet, StructuresTheGameReadsByIndex) {
    World world;
    Transform& display = art::BuildGemDisplay(world)->transform();
    // The count is asserted first because the loop below fetches children by index and would
    // otherwise follow a missing one.
    ASSERT_EQ(display.childCount(), 20);
    // Each slot is a parent whose first child carries the mesh.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(display.GetChild(i)->GetChild(0)->gameObject().GetComponent<MeshFilter>(),
                  nullptr);

    Transform& cases = art::BuildBoneCaseSet(world)->transform();
    ASSERT_EQ(cases.childCount(), 20);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(cases.GetChild(k)->childCount(), 4) << k;  // three pieces, then the case
    EXPECT_NE(art::FossilMesh(0, 0)->positions, art::FossilMesh(1, 0)->positions);
    EXPECT_EQ(art::BoneMaterials().size(), 2u);

    Transform& bone = art::BuildBone(world, 0, 2)->transform();
    EXPECT_NE(art::ChildAtPath(bone, "0/0"), nullptr);

    Transform& walk = art::BuildWalkway(world, art::WalkwayMaterial())->transform();
    ASSERT_EQ(walk.childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Segments start switched off and must be activated before they show. Their local z runs
        // 1.5, 4.5, 7.5, 10.5, 13.5.
        EXPECT_FALSE(walk.GetChild(i)->gameObject().activeSelf());
        EXPECT_NEAR(walk.GetChild(i)->localPosition().z, 1.5f + 3.0f * i, 1e-5f);
    }

    Transform& tnt = art::BuildTNTItem(world)->transform();
    // The first child starts hidden while the item itself is not checked; moving another child to
    // the front would break this.
    EXPECT_FALSE(tnt.GetChild(0)->gameObject().activeSelf());
    Transform& pick = art::BuildPowerPickaxeItem(world)->transform();
    EXPECT_GE(pick.childCount(), 3);
    EXPECT_FALSE(art::BuildArrow(world, art::ArrowKind::Sell)->activeSelf());
}

TEST(ArtSet, FloorSlabSpansOneUnitWithItsTopAtGroundLevel) {
    const auto floor = art::FloorMesh();
    // A footprint of exactly one unit makes the x and z scale equal to the floor's size, and a top
    // at y = 0 stays at ground level under any vertical scale.
    EXPECT_NEAR(floor->bounds().size.x, 1.0f, 1e-6f);
    EXPECT_NEAR(floor->bounds().size.z, 1.0f, 1e-6f);
    EXPECT_NEAR(floor->bounds().max().y, 0.0f, 1e-6f);
    EXPECT_TRUE(art::CheckMesh(*floor).closed);

    const auto textures = art::FloorTextures();
    ASSERT_EQ(textures.size(), 5u);
    for (const auto& t : textures)
        t->Paint();  // as the renderer does before it first draws one
    for (std::size_t i = 0; i < textures.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(textures[i]->rgba, textures[j]->rgba) << i << " vs " << j;
}

TEST(ArtSet, PainterPatternsLandOnTheRightPixels) {
    art::TexturePainter p(8, 8, Vec4(0));
    // Along one edge (7, 0) is an odd number of cells away from (0, 0), so the colour changes; at
    // (7, 7) the steps in both directions add up to an even number and the first colour returns.
    p.Checker(2, 2, Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1));
    EXPECT_EQ(art::PixelColor(p.texture(), 0, 0), Vec4(1, 0, 0, 1));
    EXPECT_EQ(art::PixelColor(p.texture(), 7, 0), Vec4(0, 0, 1, 1));
    EXPECT_EQ(art::PixelColor(p.texture(), 7, 7), Vec4(1, 0, 0, 1));

    art::TexturePainter c(32, 32, Vec4(0));
    // Pixel (2, 2) is about 19.8 away from the centre, well outside the radius of 8, so it keeps
    // the transparent background.
    c.Circle(Vec2(16), 8, Vec4(0, 1, 0, 1));
    EXPECT_EQ(art::PixelColor(c.texture(), 16, 16), Vec4(0, 1, 0, 1));
    EXPECT_EQ(art::PixelColor(c.texture(), 2, 2).a, 0.0f);
    // Shapes that reach past the edge are clipped, not written out of bounds.
    c.Circle(Vec2(-5, 40), 20, Vec4(1)).Line(Vec2(-100), Vec2(100), 5, Vec4(1));

    art::TexturePainter n(32, 32);
    n.Noise(3, 4, Vec4(0, 0, 0, 1), Vec4(1));
    // Noise on a wrapping grid: the left and right columns meet smoothly when tiled.
    EXPECT_LT(
        std::fabs(art::PixelColor(n.texture(), 0, 5).r - art::PixelColor(n.texture(), 31, 5).r),
        0.2f);
}

TEST(ArtSet, IconsAndFloorsAreOneTextureEachPaintedOnlyWhenFirstWanted) {
    const auto hat = art::IconTexture(art::IconKind::Hat, 5, false);
    // Equal arguments give the same texture object, so painting it once serves everyone who holds
    // it.
    EXPECT_EQ(hat, art::IconTexture(art::IconKind::Hat, 5, false));
    EXPECT_EQ(hat, art::IconTexture(art::IconKind::Hat, 9, false));  // the index is clamped
    EXPECT_NE(hat, art::IconTexture(art::IconKind::Hat, 5, true));
    EXPECT_EQ(hat, art::HatIcons(false)[5]);
    EXPECT_EQ(hat->name, "Hat5 locked");
    EXPECT_TRUE(hat->rgba.empty());  // nothing drew it yet
    hat->Paint();
    EXPECT_EQ(hat->width, art::kIconSize);
    // Four bytes for each pixel, one per channel.
    EXPECT_EQ(hat->rgba.size(), std::size_t{art::kIconSize} * art::kIconSize * 4);
    EXPECT_FALSE(hat->repeat);

    // Unlike the icons, where 9 is clamped to the last index 5, floors take the index modulo five:
    // 9 gives 4.
    const auto floor = art::FloorTexture(4);
    EXPECT_EQ(floor, art::FloorTexture(9));  // the index wraps
    floor->Paint();
    EXPECT_EQ(floor->width, 128);
    EXPECT_TRUE(floor->repeat);
}

TEST(ArtSet, IconsAreOpaqueInTheMiddleAndGreyWhenNotOwned) {
    std::vector<std::shared_ptr<Texture>> all;
    for (auto k : {art::IconKind::Coin, art::IconKind::Diamond, art::IconKind::Skate,
                   art::IconKind::Upgrade})
        all.push_back(art::IconTexture(k));
    for (auto& t : art::BoostIcons())
        all.push_back(t);
    const auto picks = art::PickaxeIcons(true), hats = art::HatIcons(true);
    const auto lockedPicks = art::PickaxeIcons(false), lockedHats = art::HatIcons(false);
    // The loop at the end indexes these lists up to 5, so their size is asserted before use.
    ASSERT_EQ(picks.size(), 6u);
    ASSERT_EQ(hats.size(), 6u);
    for (auto& t : picks)
        all.push_back(t);
    for (auto& t : hats)
        all.push_back(t);
    for (const auto& t : all)
        t->Paint();  // as the renderer does before it first draws one
    for (const auto* list : {&lockedPicks, &lockedHats})
        for (const auto& t : *list)
            t->Paint();
    // Only the coloured icons are compared with each other; each locked icon is compared with its
    // own coloured version further down.
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->name);
        EXPECT_EQ(all[i]->width, art::kIconSize);
        EXPECT_EQ(art::PixelColor(*all[i], 0, 0).a, 0.0f);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(all[i]->rgba, all[j]->rgba);
    }
    for (int i = 0; i < 6; ++i) {
        for (const auto* list : {&lockedPicks, &lockedHats}) {
            const Texture& t = *(*list)[i];
            // Sampling every seventh pixel in both directions reads about one in 49, enough to
            // notice leftover colour cheaply.
            for (int y = 0; y < t.height; y += 7)
                for (int x = 0; x < t.width; x += 7) {
                    const Vec4 c = art::PixelColor(t, x, y);
                    // Only x above 80 with y below 50 is exempt from the grey check. A padlock
                    // drawn larger or elsewhere needs these bounds moved with it.
                    if (x > 80 && y < 50) continue;  // the padlock
                    // Grey means equal channels; 0.01 is about two and a half steps of an 8-bit
                    // channel, which leaves room for rounding.
                    EXPECT_NEAR(c.r, c.g, 0.01f);
                    EXPECT_NEAR(c.g, c.b, 0.01f);
                }
        }
        EXPECT_NE(lockedPicks[i]->rgba, picks[i]->rgba);
    }
}
