/*
 * Assembles props from simple solids: money, arrows, reward pickups, pickaxe items, TNT, and
 * fossils with their cases. A build function makes a root with Node, fills a MeshBuilder with
 * coloured parts in local space and hands the mesh to Show with a material, so a prop's solid
 * parts mostly share one mesh. Glowing rings, beams, halos and the spark are separate children
 * made by Glow. The arrows and the TNT's spark start inactive, for the caller to switch on.
 * FossilMesh shapes both the loose bones and the pieces in a case, so a bone matches its place
 * there.
 */
#include "game/art/PropsArt.h"

#include <cmath>

#include "game/art/MinerGear.h"
#include "game/art/TexturePainter.h"

namespace art {

namespace {

using engine::Euler;
using engine::GameObject;

// The points run from the tip down the -x side and back up the +x side, counter-clockwise in the
// outline's own plane. The head is 0.9 wide, the shaft 0.4, and the whole arrow 1.05 long.
std::vector<Vec2> ArrowOutline() {
    // Points along +z in the x-z plane (x = outline.x, z = outline.y).
    return {{0, 0.6f},      {-0.45f, 0.1f}, {-0.2f, 0.1f}, {-0.2f, -0.45f},
            {0.2f, -0.45f}, {0.2f, 0.1f},   {0.45f, 0.1f}};
}

// The material is named from go->name because name has already been moved from by then.
GameObject* Glow(engine::World& w, engine::Transform& parent, std::string name, Vec4 color,
                 std::shared_ptr<engine::Mesh> mesh) {
    GameObject* go = Node(w, &parent, std::move(name));
    Show(go, std::move(mesh), GlowMaterial(go->name, color));
    return go;
}

GameObject* PickaxeItem(engine::World& w, engine::Transform* parent, const char* name, int model,
                        Vec4 glow) {
    GameObject* root = Node(w, parent, name);
    GameObject* model0 =
        Node(w, &root->transform(), "Model", Vec3(0, 0.6f, 0), Euler(0, 0, 45), Vec3(1.6f));
    Show(model0, PickaxeMesh(model), FlatMaterial(name, palette::White), true);
    MeshBuilder ring;
    ring.Cylinder(0.6f, 0.6f, 0.02f, 16);
    // The multiplication keeps the colour and scales only the alpha: an opaque glow becomes half
    // transparent here and 0.3 for the beam.
    Glow(w, root->transform(), "Ring", glow * Vec4(1, 1, 1, 0.5f), ring.Build("ring"));
    MeshBuilder beam;
    beam.Cylinder(0.35f, 0.2f, 2.5f, 10);
    Glow(w, root->transform(), "Beam", glow * Vec4(1, 1, 1, 0.3f), beam.Build("beam"));
    return root;
}

}  // namespace

// The parts overlap by small steps so that no two faces lie in one plane and flicker. The bundle's
// top is at 0.12, the printed panel reaches 0.122 and the band 0.125; the band also stands out
// 0.005 at the front and back.
static std::shared_ptr<engine::Mesh> MakeMoneyBundleMesh() {
    MeshBuilder b;
    b.Color(palette::Money).BeveledBox(Vec3(0.5f, 0.12f, 0.28f), 0.02f, Vec3(0, 0.06f, 0));
    b.Color(Rgb(70, 160, 70)).Box(Vec3(0.18f, 0.002f, 0.12f), Vec3(0, 0.121f, 0));
    b.Color(palette::Yellow).Box(Vec3(0.08f, 0.126f, 0.29f), Vec3(0, 0.062f, 0));
    return b.Build("Money");
}

GameObject* BuildMoneyBundle(engine::World& w, engine::Transform* parent) {
    GameObject* go = Node(w, parent, "Money");
    Show(go, MoneyBundleMesh(), FlatMaterial("money", palette::White), true);
    return go;
}

// The root stays at the owner's origin and the body sits 1.1 ahead, so turning the root swings the
// arrow around the owner. It spans z = 0.65 to 1.7. A kind other than Sell or Upgrade gives the
// guide arrow.
GameObject* BuildArrow(engine::World& w, ArrowKind kind, engine::Transform* parent) {
    const char* name = kind == ArrowKind::Sell      ? "SellArrow"
                       : kind == ArrowKind::Upgrade ? "UpgradeArrow"
                                                    : "GuideArrow";
    const Vec4 color = kind == ArrowKind::Sell      ? palette::Green
                       : kind == ArrowKind::Upgrade ? palette::Blue
                                                    : palette::Yellow;
    GameObject* root = Node(w, parent, name);
    // The arrow floats ahead of its owner's feet.
    GameObject* body = Node(w, &root->transform(), "Arrow", Vec3(0, 0.1f, 1.1f));
    MeshBuilder b;
    b.Color(Vec4(1.0f)).Extrude(ArrowOutline(), 0.08f);
    // A second arrow at 60 percent size, placed at 0.08, the thickness of the first, so it lies on
    // top as an inlay.
    b.Color(palette::White)
        .At(Vec3(0, 0.08f, 0), engine::Identity(), Vec3(0.6f, 1, 0.6f))
        .Extrude(ArrowOutline(), 0.02f);
    engine::MeshRenderer* r = Show(body, b.Build(name), FlatMaterial(name, color));
    r->outlined = true;
    root->SetActive(false);
    return root;
}

GameObject* BuildRewardPickup(engine::World& w, int boost, engine::Transform* parent) {
    static const char* kNames[] = {"RewardSell", "RewardPickaxe", "RewardBag"};
    // Must come before the name lookup: -1 becomes 0 and 7 becomes 2, which also keeps the switch
    // and the name in agreement.
    boost = std::clamp(boost, 0, 2);
    GameObject* root = Node(w, parent, kNames[boost]);
    MeshBuilder b;
    switch (boost) {
        case 0:  // a sack of coins
            b.Color(palette::Wood).Sphere(0.35f, 10, 5, Vec3(0, 0.35f, 0));
            b.Color(palette::DarkWood).At(Vec3(0, 0.62f, 0)).Cylinder(0.1f, 0.18f, 0.15f, 8);
            // The three coins climb from left to right, at x = -0.25, 0, 0.25 and y = 0, 0.05,
            // 0.1, each turned to face forward.
            for (int k = 0; k < 3; ++k)
                b.Color(palette::Gold)
                    .At(Vec3(-0.25f + 0.25f * k, 0.05f * k, 0.35f), Euler(90, 0, 0))
                    .Cylinder(0.12f, 0.12f, 0.04f, 10);
            break;
        case 1:  // a giant pickaxe
            // Index 3 is the gold pickaxe. Merging it bakes the tilt and double size into the
            // pickup's own mesh, so no child object is needed.
            b.At(Vec3(0, 0.3f, 0), Euler(0, 0, 45), Vec3(2.0f)).Merge(*PickaxeMesh(3));
            break;
        default:  // a backpack with an infinity badge
            // The pack's front face is at z = 0.175 and the badge spans 0.15 to 0.25, so it is
            // rooted in the pack and stands out by 0.075.
            b.Color(palette::Purple).BeveledBox(Vec3(0.6f, 0.7f, 0.35f), 0.1f, Vec3(0, 0.4f, 0));
            b.Color(palette::Yellow)
                .BeveledBox(Vec3(0.4f, 0.25f, 0.1f), 0.04f, Vec3(0, 0.3f, 0.2f));
            break;
    }
    Show(root, b.Build(root->name), FlatMaterial(root->name, palette::White), true);
    MeshBuilder halo;
    halo.Cylinder(0.7f, 0.7f, 0.02f, 16);
    Glow(w, root->transform(), "Halo", Rgb(255, 240, 120, 120), halo.Build("halo"));
    return root;
}

GameObject* BuildPowerPickaxeItem(engine::World& w, engine::Transform* parent) {
    // Model 5 is the magma pickaxe.
    return PickaxeItem(w, parent, "PowerPickaxe", 5, palette::Red);
}

GameObject* BuildSpeedPickaxeItem(engine::World& w, engine::Transform* parent) {
    // Model 4 is the diamond pickaxe.
    return PickaxeItem(w, parent, "SpeedPickaxe", 4, palette::Sky);
}

GameObject* BuildTNTItem(engine::World& w, engine::Transform* parent) {
    GameObject* root = Node(w, parent, "TNT");
    MeshBuilder spark;
    spark.Color(Vec4(1, 0.9f, 0.3f, 0.9f))
        .Loft(MeshBuilder::Star(5, 0.4f), {{0, -0.1f, 0}, {0.12f, 0, 20}, {0, 0.1f, 40}});
    GameObject* fuse = Glow(w, root->transform(), "Spark", Vec4(1.0f), spark.Build("spark"));
    // The fuse starts at 0.58 and is 0.18 long, tilted by 20 degrees, so its end is about 0.75
    // high, level with the spark.
    fuse->transform().SetLocalPosition(Vec3(0, 0.75f, 0));
    fuse->SetActive(false);
    GameObject* body = Node(w, &root->transform(), "Body");
    MeshBuilder b;
    for (int k = 0; k < 3; ++k) {
        // The middle stick is set back, so the three form a triangle with small gaps: neighbours
        // are about 0.214 apart and 0.2 thick.
        const Vec3 at(-0.17f + 0.17f * k, 0, (k == 1) ? -0.08f : 0.05f);
        b.Color(palette::Red).At(at).Cylinder(0.1f, 0.1f, 0.55f, 8);
        b.Color(palette::Ink).At(at + Vec3(0, 0.55f, 0)).Cylinder(0.1f, 0.06f, 0.03f, 8);
    }
    // The strap's radius of 0.3 encloses the sticks, whose outer edges reach about 0.28 from the
    // centre.
    b.Color(palette::Sand).At(Vec3(0)).Cylinder(0.3f, 0.3f, 0.12f, 10, Vec3(0, 0.2f, 0));
    b.Color(palette::Ink)
        .At(Vec3(0, 0.58f, -0.08f), Euler(-20, 0, 0))
        .Cylinder(0.015f, 0.015f, 0.18f, 4);
    Show(body, b.Build("TNT"), FlatMaterial("tnt", palette::White), true);
    return root;
}

// The shades that give a fossil its shape: its joints and its holes.
constexpr Vec4 kFossilJoint = Rgb(222, 196, 150);
constexpr Vec4 kFossilShadow = Rgb(80, 62, 50);

// The slot picks the body part (0 skull, 1 ribs, anything else the tail) and the case index varies
// it. The same pair gives the same shape, so a bone and its place in the case agree. Colour stays
// set on the builder until changed, which is why the branches switch back to white after a darker
// part.
std::shared_ptr<engine::Mesh> FossilMesh(int caseIndex, int slot) {
    // Each case holds a different creature: proportions vary with the case index.
    const float k = static_cast<float>(caseIndex % kBoneCaseCount);
    // Overall size, growing by 3 hundredths per case: 0.8 for case 0, 0.92 for case 4.
    const float a = 0.8f + 0.03f * k;
    // Multiplying by 7 and wrapping at 10 scatters the lengths, so neighbouring cases differ
    // clearly: cases 1, 2 and 3 get 0.255, 0.21 and 0.165.
    const float snout = static_cast<float>(0.15f + 0.015f * std::fmod(k * 7, 10));
    MeshBuilder b;
    b.Color(palette::White);
    switch (slot) {
        case 0:  // skull: a box head, a snout, eye holes suggested by dark nubs, teeth
            b.BeveledBox(Vec3(0.32f, 0.24f, 0.3f) * a, 0.05f, Vec3(0, 0.12f, 0));
            b.BeveledBox(Vec3(0.2f, 0.14f, snout + 0.1f) * a, 0.03f, Vec3(0, 0.08f, 0.2f * a));
            // Dark eye holes over the snout: the skull reads as a skull, not a lump.
            b.Color(kFossilShadow);
            // The holes are centred on the skull's front face at 0.15 * a, so half of their depth
            // stands out of it.
            for (float side : {-1.0f, 1.0f})
                b.BeveledBox(Vec3(0.08f, 0.07f, 0.03f) * a, 0.01f,
                             Vec3(side * 0.08f * a, 0.19f * a, 0.15f * a));
            b.Color(palette::White);
            // Two to five teeth, turned upside down to point downwards, set 0.05 * a behind the
            // end of the snout.
            for (int t = 0; t < 2 + caseIndex % 4; ++t)
                b.At(Vec3(-0.06f + 0.04f * t, 0.0f, (0.2f + snout * 0.5f) * a), Euler(180, 0, 0))
                    .Cone(0.02f, 0.05f, 4);
            break;
        case 1: {  // ribs on a spine
            const int ribs = 3 + caseIndex % 4;
            b.Color(kFossilJoint);
            // Laid along z from -0.25 to 0.25, so the ribs, which span -0.2 to 0.2, stay within
            // its ends.
            b.At(Vec3(0, 0.22f, -0.25f), Euler(90, 0, 0)).Cylinder(0.04f, 0.04f, 0.5f, 6);
            b.Color(palette::White);
            for (int r = 0; r < ribs; ++r) {
                // Spreads the ribs evenly: three of them stand at -0.2, 0 and 0.2. The product
                // with 0.4f comes first, so the division is in floats.
                const float z = -0.2f + 0.4f * r / std::max(1, ribs - 1);
                for (float side : {-1.0f, 1.0f})
                    b.At(Vec3(side * 0.1f, 0.2f, z),
                         Euler(0, 0, side * (150 - 5 * (caseIndex % 5))))
                        .Cylinder(0.025f, 0.015f, 0.2f * a, 5);
            }
            break;
        }
        default: {  // tail: a curling row of vertebrae
            const int n = 4 + caseIndex % 3;
            for (int v = 0; v < n; ++v) {
                // Stays below 1, since v stops at n - 1. With four vertebrae t is 0 to 0.75, and
                // the size factor 1 - 0.5 * t falls from 1 to 0.625.
                const float t = static_cast<float>(v) / n;
                // Adding k shifts the sine, so each case's tail curls differently.
                const Vec3 at(0.15f * std::sin(t * 3.0f + k), 0.06f, -0.3f + 0.6f * t);
                // Vertebrae in two shades, each with a knob on top, strung on a joint.
                b.Color(v % 2 ? palette::White : kFossilJoint);
                b.At(at).BeveledBox(Vec3(0.12f, 0.1f, 0.09f) * (1.0f - 0.5f * t) * a, 0.02f);
                // The lift shrinks with the vertebra, so the knob stays partly sunk in its top at
                // every size.
                b.At(at + Vec3(0.0f, 0.06f * (1.0f - 0.5f * t) * a, 0.0f))
                    .BeveledBox(Vec3(0.04f, 0.05f, 0.05f) * (1.0f - 0.5f * t) * a, 0.01f);
            }
            break;
        }
    }
    return b.Build("Fossil" + std::to_string(caseIndex) + "_" + std::to_string(slot));
}

// The order matters: BuildBoneCase takes the first, see-through one for its pieces, and the second
// is the glowing bone.
std::vector<std::shared_ptr<engine::Material>> BoneMaterials() {
    auto empty = FlatMaterial("BoneEmpty", Rgb(150, 130, 110, 170));
    empty->transparent = true;
    auto lit = FlatMaterial("BoneLit", palette::Bone);
    lit->emissionColor = Vec4(0.25f, 0.22f, 0.15f, 1.0f);
    return {empty, lit};
}

GameObject* BuildBone(engine::World& w, int caseIndex, int slot, engine::Transform* parent) {
    GameObject* bone = Node(w, parent, "Bone" + std::to_string(slot));
    GameObject* fossil = Node(w, &bone->transform(), "Fossil");
    Show(fossil, FossilMesh(caseIndex, slot), FlatMaterial("fossil", palette::Bone), true);
    // Larger in the stage than in its case, so that its shape (skull, ribs, tail) reads in
    // the bone view; it shrinks to the case's size on its way there.
    fossil->transform().SetLocalScale(Vec3(kFossilStageScale));
    // A child of the scaled fossil, so its height of 0.2 is multiplied by the fossil's scale and
    // follows it as it shrinks.
    Node(w, &fossil->transform(), "Look", Vec3(0, 0.2f, 0));
    return bone;
}

GameObject* BuildBoneCase(engine::World& w, int caseIndex,
                          const std::vector<std::shared_ptr<engine::Material>>& boneMats,
                          engine::Transform* parent) {
    GameObject* box = Node(w, parent, "BoneCase" + std::to_string(caseIndex));
    // Without materials the pieces are still built, but shown with a null one.
    const auto empty = boneMats.empty() ? nullptr : boneMats[0];
    for (int slot = 0; slot < kBonesPerCase; ++slot) {
        // The three slots stand at x = -0.55, 0 and 0.55, just above the cloth, whose top is at
        // 0.24. The quarter turn sets each fossil's length across the case.
        GameObject* piece = Node(w, &box->transform(), "Piece" + std::to_string(slot),
                                 Vec3(-0.55f + 0.55f * slot, 0.25f, 0), Euler(0, 90, 0));
        Show(piece, FossilMesh(caseIndex, slot), empty);
    }
    GameObject* frame = Node(w, &box->transform(), "Case");
    MeshBuilder b;
    b.Color(palette::Wood).BeveledBox(Vec3(1.9f, 0.22f, 0.8f), 0.05f, Vec3(0, 0.11f, 0));
    b.Color(Rgb(80, 60, 120)).Box(Vec3(1.7f, 0.02f, 0.6f), Vec3(0, 0.23f, 0));
    for (float x : {-0.92f, 0.92f})
        for (float z : {-0.36f, 0.36f})
            b.Color(palette::DarkWood).Box(Vec3(0.06f, 0.7f, 0.06f), Vec3(x, 0.55f, z));
    // The plate spans z = 0.39 to 0.43 while the base ends at 0.4, so it is rooted in the wood and
    // shows in front.
    b.Color(palette::Gold).BeveledBox(Vec3(0.5f, 0.12f, 0.04f), 0.02f, Vec3(0, 0.11f, 0.41f));
    Show(frame, b.Build("BoneCase"), FlatMaterial("bone case", palette::White), true);
    return box;
}

GameObject* BuildBoneCaseSet(engine::World& w, engine::Transform* parent) {
    GameObject* set = Node(w, parent, "BoneCaseSet");
    // Made once outside the loop, so all the cases use the same material objects.
    const auto mats = BoneMaterials();
    for (int i = 0; i < kBoneCaseCount; ++i) {
        GameObject* c = BuildBoneCase(w, i, mats, &set->transform());
        const int row = i / 5;
        // Rows of five: case 7 goes to x = 4.4, z = -1.2. The 1.9 by 0.8 bases leave gaps of 0.3
        // between neighbours and 0.4 between rows.
        c->transform().SetLocalPosition(Vec3(2.2f * (i % 5), 0, -1.2f * row));
    }
    return set;
}

// Bundles ask for their mesh here rather than calling MakeMoneyBundleMesh directly, so they go
// through the mesh shared under this key.
std::shared_ptr<engine::Mesh> MoneyBundleMesh() {
    return SharedMesh("money bundle", [&] { return MakeMoneyBundleMesh(); });
}

}  // namespace art
