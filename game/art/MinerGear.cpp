/*
 * Models the miners' gear in code: low-poly pickaxes, hats and skates, plus ready nodes for the
 * swing trail, pickaxe effects, auras and full-bag label. The mesh functions hand a name and a
 * maker to SharedMesh, while the Build functions create a node under the given parent, give it a
 * mesh and a glow material, and return it inactive for the caller to switch on. Shapes are
 * composed in a MeshBuilder whose colour and placement stay in force until replaced, so the order
 * of its calls matters.
 */
#include "game/art/MinerGear.h"

#include <cmath>

#include "game/art/TexturePainter.h"

namespace art {

namespace {

using engine::Euler;
using engine::GameObject;

// Look of one pickaxe. The accent colours the grip band and, for kinds 1 and 3, a small ball at
// the far end of the head. The length is the handle's, and the head's position follows from it.
struct PickaxeStyle {
    Vec4 handle;
    Vec4 head;
    Vec4 accent;
    float length;
    int kind;  // 0 pick, 1 double pick, 2 crystal, 3 flame
};

// Indexed by pickaxe number, so the order of the rows decides which pickaxe a number shows. Row 0
// is also the fallback for numbers out of range.
constexpr PickaxeStyle kPickaxes[kPickaxeCount] = {
    {palette::Wood, Rgb(120, 120, 128), palette::DarkWood, 0.55f, 0},
    {palette::Wood, palette::Stone, palette::Iron, 0.6f, 1},
    {palette::DarkWood, palette::Iron, palette::Blue, 0.62f, 1},
    {palette::Red, palette::Gold, palette::White, 0.65f, 1},
    {palette::Purple, palette::Diamond, palette::White, 0.7f, 2},
    {palette::Ink, palette::Magma, palette::Yellow, 0.72f, 3},
};

}  // namespace

// The handle runs along +z and the head's spikes along ±y. Cylinders and lofts grow along +y, so a
// turn of 90 degrees about x lays one along +z, and a turn near 180 points it downward.
static std::shared_ptr<engine::Mesh> MakePickaxeMesh(int index) {
    if (index < 0 || index >= kPickaxeCount) index = 0;
    const PickaxeStyle& s = kPickaxes[index];
    MeshBuilder b;
    // Handle along +z through the fist, a grip band near the hand.
    b.Color(s.handle).At(Vec3(0, 0, -0.08f), Euler(90, 0, 0)).Cylinder(0.03f, 0.03f, s.length, 6);
    b.Color(s.accent).At(Vec3(0, 0, 0.02f), Euler(90, 0, 0)).Cylinder(0.038f, 0.038f, 0.07f, 6);
    // Puts the head's centre 0.04 short of the handle's end, because the handle starts at −0.08: a
    // length of 0.55 ends at 0.47, with the head at 0.43.
    const float z = s.length - 0.12f;
    b.Color(s.head);
    switch (s.kind) {
        case 0:  // one curved spike and a blunt back
            b.At(Vec3(0, 0.02f, z)).BeveledBox(Vec3(0.08f, 0.12f, 0.1f), 0.02f);
            // The spike's base starts at y = 0.06, below the block's top at 0.08, so the two parts
            // overlap instead of merely touching.
            b.At(Vec3(0, 0.06f, z), Euler(-10, 0, 0)).Cone(0.05f, 0.22f, 4);
            b.At(Vec3(0, -0.02f, z), Euler(180, 0, 0)).Cylinder(0.05f, 0.035f, 0.1f, 4);
            break;
        case 1:  // two spikes
            b.At(Vec3(0, 0, z)).BeveledBox(Vec3(0.09f, 0.12f, 0.11f), 0.025f);
            b.At(Vec3(0, 0.05f, z), Euler(-12, 0, 0)).Cone(0.05f, 0.26f, 4);
            // 192 is 180 + 12, the mirror image of the upper spike's −12: both tips lean back
            // toward the hand.
            b.At(Vec3(0, -0.05f, z), Euler(192, 0, 0)).Cone(0.05f, 0.26f, 4);
            b.Color(s.accent).At(Vec3(0, 0, z + 0.06f)).Sphere(0.03f, 6, 3);
            break;
        case 2:  // crystal blades
            b.At(Vec3(0, 0, z)).Sphere(0.07f, 6, 3);
            // The square outline widens from 0.06 to 0.07 over the first 0.1 while turning 20
            // degrees, then narrows to a point at 0.3. The scale of 0 closes the tip without a
            // cap.
            b.At(Vec3(0, 0.04f, z), Euler(-8, 0, 0))
                .Loft(MeshBuilder::Polygon(4, 45),
                      {{0.06f, 0, 0}, {0.07f, 0.1f, 20}, {0, 0.3f, 40}});
            b.At(Vec3(0, -0.04f, z), Euler(188, 0, 0))
                .Loft(MeshBuilder::Polygon(4, 45),
                      {{0.06f, 0, 0}, {0.07f, 0.1f, 20}, {0, 0.3f, 40}});
            break;
        default:  // flame head: stacked twisted cones
            b.At(Vec3(0, 0, z)).BeveledBox(Vec3(0.1f, 0.14f, 0.12f), 0.03f);
            // The star's eight corners alternate between radius 0.07 and 0.07 × 0.6 = 0.042, which
            // cuts grooves into the flame.
            b.At(Vec3(0, 0.06f, z), Euler(-15, 0, 0))
                .Loft(MeshBuilder::Star(4, 0.6f), {{0.07f, 0, 0}, {0, 0.3f, 60}});
            b.At(Vec3(0, -0.06f, z), Euler(195, 0, 0))
                .Loft(MeshBuilder::Star(4, 0.6f), {{0.07f, 0, 0}, {0, 0.3f, 60}});
            b.Color(s.accent).At(Vec3(0, 0, z + 0.07f)).Sphere(0.035f, 6, 3);
            break;
    }
    return b.Build("Pickaxe" + std::to_string(index));
}

// Hats are modelled around the holder's origin, with their lower edges near y = −0.1 and the front
// at +z. An index out of range becomes the hard hat; the default case is the last hat, not the
// fallback.
static std::shared_ptr<engine::Mesh> MakeHatMesh(int index) {
    if (index < 0 || index >= kHatCount) index = 0;
    MeshBuilder b;
    switch (index) {
        case 0:  // hard hat with a lamp
            // The vertical scale flattens the dome: its height of 0.3 becomes 0.24, so it peaks at
            // y = 0.12.
            b.Color(palette::Yellow)
                .At(Vec3(0, -0.12f, 0), engine::Identity(), Vec3(1, 0.8f, 1))
                .Loft(MeshBuilder::Polygon(10), {{0.3f, 0, 0},
                                                 {0.29f, 0.1f, 0},
                                                 {0.22f, 0.22f, 0},
                                                 {0.1f, 0.28f, 0},
                                                 {0, 0.3f, 0}});
            b.Color(palette::Orange).At(Vec3(0, -0.12f, 0)).Cylinder(0.36f, 0.36f, 0.03f, 10);
            b.Color(palette::White)
                .At(Vec3(0, -0.02f, 0.27f), Euler(90, 0, 0))
                .Cylinder(0.06f, 0.06f, 0.06f, 8);
            break;
        case 1:  // cowboy hat
            b.Color(palette::Wood)
                .At(Vec3(0, -0.1f, 0), engine::Identity(), Vec3(1.2f, 1, 1))
                .Cylinder(0.42f, 0.38f, 0.03f, 12);
            // Starts at −0.08, inside the brim that ends at −0.07, so no gap shows between them.
            b.Color(palette::Wood).At(Vec3(0, -0.08f, 0)).Cylinder(0.24f, 0.2f, 0.24f, 10);
            // Slightly wider than the crown at the same height (0.245 against about 0.237 at the
            // lower edge); a narrower band would vanish inside it.
            b.Color(palette::Red).At(Vec3(0, -0.06f, 0)).Cylinder(0.245f, 0.24f, 0.05f, 10);
            break;
        case 2:  // wizard hat with a star
            b.Color(palette::Purple).At(Vec3(0, -0.1f, 0)).Cylinder(0.38f, 0.38f, 0.03f, 12);
            b.At(Vec3(0, -0.08f, 0))
                .Loft(MeshBuilder::Polygon(10),
                      {{0.25f, 0, 0}, {0.16f, 0.25f, 10}, {0, 0.55f, 25}});
            b.Color(palette::Yellow)
                .At(Vec3(0, 0.05f, 0.2f), Euler(-75, 0, 0))
                .Extrude(MeshBuilder::Star(5, 0.45f, 90), 0.02f);
            break;
        case 3:  // crown
            b.Color(palette::Gold).At(Vec3(0, -0.1f, 0)).Cylinder(0.26f, 0.27f, 0.12f, 10);
            // Five points 72 degrees apart, the first at the front, standing on the band's top at
            // −0.1 + 0.12 = 0.02. The gems alternate, but five is odd, so the neighbours k = 4 and
            // k = 0 are both diamonds.
            for (int k = 0; k < 5; ++k) {
                const float a = glm::radians(72.0f * k);
                b.Color(palette::Gold)
                    .At(Vec3(0.24f * std::sin(a), 0.02f, 0.24f * std::cos(a)))
                    .Cone(0.07f, 0.16f, 4);
                b.Color(k % 2 ? palette::Ruby : palette::Diamond)
                    .At(Vec3(0.27f * std::sin(a), -0.04f, 0.27f * std::cos(a)))
                    .Sphere(0.03f, 6, 3);
            }
            break;
        case 4:  // cap with a visor, worn forward
            b.Color(palette::Red)
                .At(Vec3(0, -0.1f, 0), engine::Identity(), Vec3(1, 0.7f, 1))
                .Loft(MeshBuilder::Polygon(10),
                      {{0.28f, 0, 0}, {0.26f, 0.12f, 0}, {0.15f, 0.24f, 0}, {0, 0.27f, 0}});
            // Reaches from z = 0.19 to 0.41: the rear is buried in the dome, whose base radius is
            // 0.28, and the rest juts out in front.
            b.Color(palette::White)
                .At(Vec3(0, -0.09f, 0.3f))
                .BeveledBox(Vec3(0.36f, 0.03f, 0.22f), 0.01f);
            // The flattened dome peaks at −0.1 + 0.27 × 0.7 = 0.089, so the button sits half sunk
            // in its top.
            b.Color(palette::White).At(Vec3(0, 0.09f, 0)).Sphere(0.035f, 6, 3);
            break;
        default:  // horned helmet
            b.Color(palette::Iron)
                .At(Vec3(0, -0.12f, 0))
                .Loft(MeshBuilder::Polygon(10),
                      {{0.3f, 0, 0}, {0.29f, 0.12f, 0}, {0.2f, 0.25f, 0}, {0, 0.3f, 0}});
            b.Color(palette::Gold).At(Vec3(0, -0.12f, 0)).Cylinder(0.31f, 0.31f, 0.05f, 10);
            for (float side : {-1.0f, 1.0f}) {
                // Turning by −side × 60 about z tips each horn toward its own side, leaving it 30
                // degrees above the horizontal.
                b.Color(palette::Bone)
                    .At(Vec3(side * 0.27f, 0.0f, 0), Euler(0, 0, -side * 60))
                    .Loft(MeshBuilder::Polygon(6),
                          {{0.06f, 0, 0}, {0.045f, 0.12f, 0}, {0, 0.24f, 0}});
            }
            break;
    }
    return b.Build("Hat" + std::to_string(index));
}

static std::shared_ptr<engine::Mesh> MakeSkateMesh() {
    MeshBuilder b;
    b.Color(palette::Pink).BeveledBox(Vec3(0.2f, 0.04f, 0.42f), 0.015f, Vec3(0, -0.1f, 0.04f));
    for (float z : {-0.1f, 0.18f}) {
        for (float x : {-0.08f, 0.08f}) {
            // The turn lays the wheel's axis along +x, and starting at x − 0.02 centres its width
            // of 0.04 on x. Its top, near −0.115, just enters the deck, whose underside is at
            // −0.12.
            b.Color(palette::Yellow)
                .At(Vec3(x - 0.02f, -0.15f, z), Euler(0, 0, -90))
                .Cylinder(0.035f, 0.035f, 0.04f, 8);
        }
    }
    return b.Build("Skate");
}

std::shared_ptr<engine::Mesh> SwingTrailMesh() {
    // A curved ribbon around the shoulder, fading out toward its tail by vertex alpha.
    MeshBuilder b;
    auto mesh = std::make_shared<engine::Mesh>();
    const int steps = 10;
    // Eleven pairs of vertices, 15 degrees apart, sweep from −60 degrees (below +z) up to +y. Each
    // pair is an inner point at radius 0.25 and an outer one at 0.7; alpha grows from 0 at the
    // first pair to 0.8 at the last.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float a = glm::radians(-60.0f + 150.0f * t);
        const Vec3 dir(0, std::sin(a), std::cos(a));
        mesh->positions.push_back(dir * 0.25f);
        mesh->positions.push_back(dir * 0.7f);
        for (int k = 0; k < 2; ++k) {
            mesh->normals.push_back(Vec3(1, 0, 0));
            mesh->uvs.push_back(Vec2(t, static_cast<float>(k)));
            mesh->colors.push_back(Vec4(1, 1, 1, t * 0.8f));
        }
        if (i > 0) {
            // q is the inner vertex of this pair and q − 2 that of the previous one, with the
            // outer vertices at q + 1 and q − 1. The first pair has no predecessor, so quads begin
            // at i = 1 with vertices 0 to 3.
            const std::uint32_t q = static_cast<std::uint32_t>(2 * i);
            // Both sides, so the ribbon shows from either direction.
            mesh->indices.insert(mesh->indices.end(), {q - 2, q, q - 1, q - 1, q, q + 1});
            mesh->indices.insert(mesh->indices.end(), {q - 2, q - 1, q, q - 1, q + 1, q});
        }
    }
    mesh->name = "SwingTrail";
    return mesh;
}

GameObject* BuildSwingTrail(engine::World& w, engine::Transform& parent) {
    GameObject* go = Node(w, &parent, "SwingTrail", Vec3(0, 0, 0.1f));
    // One ribbon mesh for every miner's trail, so the trails of all miners draw together.
    Show(go, SharedMesh("swing trail", SwingTrailMesh),
         GlowMaterial("swing trail", Vec4(1, 1, 1, 0.8f)));
    go->SetActive(false);
    return go;
}

// Placed 0.5 along the hand's z axis, near the pickaxe heads, whose centres lie between 0.43 and
// 0.6. Power is a ball ringed by six sparks; speed is four streaks around a fainter ball.
GameObject* BuildPickaxeEffect(engine::World& w, engine::Transform& parent, bool power) {
    GameObject* go = Node(w, &parent, power ? "PowerEffect" : "SpeedEffect", Vec3(0, 0, 0.5f));
    MeshBuilder b;
    if (power) {
        b.Color(Vec4(1, 0.5f, 0.1f, 0.55f)).Sphere(0.2f, 8, 4);
        for (int k = 0; k < 6; ++k) {
            const float a = glm::radians(60.0f * k);
            b.Color(Vec4(1, 0.85f, 0.2f, 0.9f))
                .At(Vec3(0, 0.22f * std::sin(a), 0.22f * std::cos(a)), engine::Euler(0, 0, 0))
                .Sphere(0.04f, 4, 2);
        }
    } else {
        // The streaks are cones at y = −0.15, −0.05, 0.05 and 0.15, each tapering from z = −0.15
        // to a point at 0.2.
        for (int k = 0; k < 4; ++k) {
            b.Color(Vec4(0.4f, 0.95f, 1, 0.7f))
                .At(Vec3(0, -0.15f + 0.1f * k, -0.15f), Euler(90, 0, 0))
                .Cylinder(0.02f, 0.0f, 0.35f, 4);
        }
        // Placement must be reset here, or the ball would inherit the position and turn of the
        // last streak.
        b.Color(Vec4(0.6f, 1, 1, 0.4f)).At(Vec3(0)).Sphere(0.16f, 8, 4);
    }
    Show(go, b.Build(go->name), GlowMaterial(go->name, Vec4(1.0f)));
    go->SetActive(false);
    return go;
}

GameObject* BuildAura(engine::World& w, engine::Transform& parent, bool power) {
    GameObject* go = Node(w, &parent, power ? "PowerAura" : "SpeedAura");
    const Vec4 c = power ? Vec4(1, 0.35f, 0.15f, 1) : Vec4(0.3f, 0.85f, 1, 1);
    // Painted when first drawn, like the label below.
    auto ring = TexturePainter::Later(go->name + " ring", false, [c, name = go->name] {
        // The colour and name are captured by value, because this painting can run after BuildAura
        // has returned.
        TexturePainter p(64, 64, Vec4(0));
        p.Ring(Vec2(32), 26, 8, c).Ring(Vec2(32), 16, 3, c * Vec4(1, 1, 1, 0.5f));
        return p.Build(name + " ring", false);
    });
    MeshBuilder b;
    // Added first, while the builder still has its white colour and identity placement. The height
    // of 0.03 keeps the disc out of the plane y = 0, where it could flicker against a floor.
    b.Plane(Vec2(1.6f), Vec3(0, 0.03f, 0));
    // Rising sparks around the figure.
    for (int k = 0; k < 8; ++k) {
        // Sparks stand every 45 degrees at radius 0.6, and k % 3 staggers their heights through
        // 0.3, 0.55 and 0.8.
        const float a = glm::radians(45.0f * k);
        b.Color(Vec4(1, 1, 1, 0.8f))
            .At(Vec3(0.6f * std::sin(a), 0.3f + 0.25f * (k % 3), 0.6f * std::cos(a)))
            .Sphere(0.04f, 4, 2);
    }
    Show(go, b.Build(go->name), GlowMaterial(go->name, c, std::move(ring)));
    go->SetActive(false);
    return go;
}

GameObject* BuildFullBagLabel(engine::World& w, engine::Transform& parent) {
    GameObject* go = Node(w, &parent, "MaxText", Vec3(0, 2.1f, 0));
    // Painted when first drawn: a headless run never paints it.
    auto label = TexturePainter::Later("MAX", false, [] {
        TexturePainter p(128, 64, Vec4(0));
        p.RoundedRect(Vec2(4), Vec2(124, 60), 20, palette::Red)
            .RoundedRect(Vec2(8), Vec2(120, 56), 16, Rgb(255, 90, 80))
            .Text("MAX", Vec2(19, 11), 6.0f, palette::White);
        return p.Build("MAX", false);
    });
    MeshBuilder b;
    // Upright, facing −z toward the camera, with a back face so it shows from behind too.
    b.At(Vec3(0), Euler(-90, 0, 0)).Plane(Vec2(0.9f, 0.45f));
    b.At(Vec3(0), Euler(-90, 180, 0)).Plane(Vec2(0.9f, 0.45f));
    Show(go, b.Build("MaxText"), GlowMaterial("full bag label", Vec4(1.0f), std::move(label)));
    go->SetActive(false);
    return go;
}

// The number is part of the shared name, so each pickaxe has its own entry. The maker captures
// index by reference and is therefore usable only until this call returns.
std::shared_ptr<engine::Mesh> PickaxeMesh(int index) {
    return SharedMesh("pickaxe " + std::to_string(index), [&] { return MakePickaxeMesh(index); });
}

std::shared_ptr<engine::Mesh> HatMesh(int index) {
    return SharedMesh("hat " + std::to_string(index), [&] { return MakeHatMesh(index); });
}

std::shared_ptr<engine::Mesh> SkateMesh() {
    return SharedMesh("skate", [&] { return MakeSkateMesh(); });
}

}  // namespace art
