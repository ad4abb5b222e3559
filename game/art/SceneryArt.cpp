/*
 * Makes the floors, scrolling surfaces, walkway and zones out of painted pictures, simple meshes
 * and nodes. The pictures are passed on as recipes through TexturePainter::Later, so a material
 * exists before its pixels do, and a recipe must capture values that outlive the call. Floor
 * textures sit in one static cache shared by its callers, while the scrolling pictures are made
 * anew on each call. The two builders hang their nodes under the given parent and return the root,
 * with children in a fixed order.
 */
#include "game/art/SceneryArt.h"

#include <array>
#include <string>
#include <utility>

#include "game/art/Icons.h"
#include "game/art/TexturePainter.h"

namespace art {

namespace {

// A surface that scrolls by its "_MainTex" offset: its picture tiles both ways, and it has no
// emission map, whose offset would stay behind.
std::shared_ptr<engine::Material> Scrolling(std::string name, std::shared_ptr<engine::Texture> t) {
    return TexturedMaterial(std::move(name), std::move(t));
}

}  // namespace

namespace {

// Paints one pattern at once; FloorTexture wraps the index before it gets here. An index other
// than 0 to 3 falls through to the lava rock.
std::shared_ptr<engine::Texture> PaintFloor(int index) {
    const int n = 128;
    TexturePainter p(n, n);
    switch (index) {
        case 0:
            p.Checker(4, 4, Rgb(140, 215, 100), Rgb(125, 200, 90))
                .Noise(11, 8, Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0.15f));
            break;
        case 1:
            p.Fill(palette::Sand).Noise(23, 16, Rgb(235, 200, 135), Rgb(255, 230, 170), 0.8f);
            for (int k = 0; k < 4; ++k)
                p.Line(Vec2(0, 16.0f + 32 * k), Vec2(n, 24.0f + 32 * k), 3,
                       Rgb(230, 195, 130, 120));
            break;
        case 2:
            p.Fill(Rgb(185, 180, 195));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Odd rows move by 16 pixels, half of the 32-pixel grid step, so the joints
                    // are staggered. A slab is 28 pixels wide, which leaves 4 pixels of the fill
                    // colour as the joint.
                    const float off = (y % 2) * 16.0f;
                    p.RoundedRect(Vec2(x * 32 + 2 + off, y * 32 + 2),
                                  Vec2(x * 32 + 30 + off, y * 32 + 30), 5,
                                  (x + y) % 2 ? Rgb(205, 200, 215) : Rgb(195, 192, 208));
                }
            break;
        case 3:
            // Eight stripes over 128 pixels have a period of 16. With a slant of 1 they shift by
            // 128 pixels over the full height, eight whole periods, so the stripes meet themselves
            // at the top and bottom edges.
            p.Gradient(Rgb(190, 235, 255), Rgb(225, 248, 255))
                .Stripes(8, Vec4(1, 1, 1, 0.0f), Vec4(1, 1, 1, 0.25f), 1.0f);
            break;
        default:
            p.Fill(Rgb(90, 70, 80)).Noise(37, 8, Rgb(80, 60, 70), Rgb(120, 90, 95));
            for (int k = 0; k < 6; ++k)
                p.Line(Vec2(20.0f * k, 0), Vec2(20.0f * k + 40, n), 2, Rgb(255, 120, 40, 160));
            break;
    }
    return p.Build("Floor" + std::to_string(index));
}

}  // namespace

std::shared_ptr<engine::Texture> FloorTexture(int index) {
    // The second modulo brings negative indices into range, since % keeps the sign in C++: −1
    // becomes 4 and 7 becomes 2.
    index = ((index % kFloorTextureCount) + kFloorTextureCount) % kFloorTextureCount;
    // One texture per pattern for the whole run, painted when first drawn.
    static std::array<std::shared_ptr<engine::Texture>, kFloorTextureCount> cache;
    auto& slot = cache[static_cast<std::size_t>(index)];
    // The recipe copies the wrapped index, because it may run after this call has returned.
    if (!slot)
        slot = TexturePainter::Later("Floor" + std::to_string(index), true,
                                     [index] { return PaintFloor(index); });
    return slot;
}

std::vector<std::shared_ptr<engine::Texture>> FloorTextures() {
    std::vector<std::shared_ptr<engine::Texture>> out;
    out.reserve(kFloorTextureCount);
    for (int i = 0; i < kFloorTextureCount; ++i)
        out.push_back(FloorTexture(i));
    return out;
}

std::shared_ptr<engine::Mesh> FloorMesh() {
    MeshBuilder b;
    // With its top at the origin, the slab grows downwards when scaled in y and the walking
    // surface stays at the same height.
    b.Box(Vec3(1.0f, 0.5f, 1.0f), Vec3(0, -0.25f, 0));
    return b.Build("Floor");
}

std::shared_ptr<engine::Material> FloorMaterial(std::string name, int textureIndex) {
    auto t = FloorTexture(textureIndex);
    auto m = TexturedMaterial(std::move(name), t);
    // The picture also serves as a faint emission map, so the glow has the floor's own pattern.
    // This material is not meant for offset scrolling, as the emission map would not move along.
    m->emissionMap = t;
    m->emissionColor = Vec4(0.15f, 0.15f, 0.15f, 1.0f);
    return m;
}

// The scrolling pictures are painted when first drawn: a headless run never paints them.
std::shared_ptr<engine::Material> WaterMaterial(bool top) {
    // Points to a string literal, so the pointer the recipe captures is still valid when the
    // picture is painted later.
    const char* name = top ? "WaterTop" : "WaterDeep";
    auto m = Scrolling(
        top ? "water top" : "water deep", TexturePainter::Later(name, true, [top, name] {
            // The top layer starts at alpha 0, so the noise and rings alone decide how much they
            // hide of the water below.
            TexturePainter p(64, 64, top ? Vec4(0.4f, 0.75f, 1.0f, 0.0f) : Rgb(25, 95, 190));
            if (top) {
                p.Noise(29, 4, Vec4(0.35f, 0.7f, 1.0f, 0.25f), Vec4(0.55f, 0.85f, 1.0f, 0.5f));
                // The rings stay clear of the picture's border: the painter clips at the edges and
                // does not wrap, so a ring across the border would be cut off at the seam.
                for (const Vec2 c : {Vec2(14, 18), Vec2(44, 12), Vec2(30, 44), Vec2(54, 50)})
                    p.Ring(c, 3.5f, 1.0f, Vec4(1, 1, 1, 0.5f));
            } else {
                p.Noise(5, 4, Rgb(20, 80, 175), Rgb(50, 135, 225))
                    .Noise(17, 8, Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0.12f));
                for (const Vec2 a : {Vec2(6, 10), Vec2(36, 22), Vec2(10, 40), Vec2(40, 52)})
                    p.Line(a, a + Vec2(12, 2), 1.5f, Vec4(1, 1, 1, 0.35f));
            }
            return p.Build(name);
        }));
    m->transparent = top;
    return m;
}

std::shared_ptr<engine::Material> ConveyorMaterial() {
    return Scrolling(
        "conveyor", TexturePainter::Later("Conveyor", true, [] {
            TexturePainter p(64, 64, Rgb(60, 60, 70));
            // Chevrons pointing toward −v, the way the belt runs.
            for (int k = 0; k < 2; ++k) {
                // Each chevron is 24 pixels high and starts 32 after the last: 4 to 28 and 36 to
                // 60. The gap of 8 also holds across the seam, from 60 to 68, which is 4 in the
                // next repeat.
                const float y = 4.0f + 32 * k;
                p.Polygon(
                    {{8, y + 24}, {32, y + 8}, {56, y + 24}, {56, y + 16}, {32, y}, {8, y + 16}},
                    palette::Yellow);
            }
            return p.Build("Conveyor");
        }));
}

std::shared_ptr<engine::Material> MagmaMaterial() {
    auto m = Scrolling(
        "magma", TexturePainter::Later("Magma", true, [] {
            TexturePainter p(64, 64, Rgb(235, 80, 15));
            // The coarse noise sets the base colours; the finer one goes from clear to mostly
            // opaque yellow and so adds bright spots without hiding the base.
            p.Noise(9, 4, Rgb(200, 45, 10), Rgb(255, 170, 40))
                .Noise(31, 8, Vec4(1.0f, 0.9f, 0.4f, 0.0f), Vec4(1.0f, 0.95f, 0.55f, 0.7f));
            for (const Vec2 c : {Vec2(12, 14), Vec2(46, 24), Vec2(24, 48), Vec2(52, 54)})
                p.Circle(c, 4.5f, Rgb(130, 35, 10, 210));
            return p.Build("Magma");
        }));
    m->unlit = true;
    return m;
}

std::shared_ptr<engine::Material> WalkwayMaterial() {
    // Slats across the belt, the same either way it runs; the picture spans the belt's
    // width once.
    return Scrolling("moving walk", TexturePainter::Later("MovingWalk", true, [] {
                         TexturePainter p(64, 64, Rgb(70, 190, 255));
                         for (int k = 0; k < 4; ++k) {
                             // Slats repeat every 16 pixels, a quarter of the picture, and fill y
                             // + 3 to y + 12. The last ends near 60, so the seam falls in a gap.
                             const float y = 16.0f * k;
                             p.RoundedRect(Vec2(3, y + 3), Vec2(61, y + 12), 3, Rgb(35, 135, 215))
                                 .Line(Vec2(5, y + 12), Vec2(59, y + 12), 1.5f,
                                       Vec4(1, 1, 1, 0.6f));
                         }
                         return p.Build("MovingWalk");
                     }));
}

std::shared_ptr<engine::Mesh> StripMesh(Vec2 size, float tiles) {
    MeshBuilder b;
    b.Plane(size);
    auto mesh = b.Build("Strip");
    // Stretches v beyond 1 to repeat the picture along z, which needs a repeating texture; u still
    // spans the width once.
    for (Vec2& uv : mesh->uvs)
        uv.y *= tiles;
    return mesh;
}

engine::GameObject* BuildWalkway(engine::World& w,
                                 const std::shared_ptr<engine::Material>& material,
                                 engine::Transform* parent) {
    engine::GameObject* walk = Node(w, parent, "MovingWalk");
    // The segments share this strip, the frame mesh and both materials, so an offset set on the
    // belt material moves the five belts together.
    const auto strip = StripMesh(Vec2(2.4f, 3.0f), 1.0f);
    MeshBuilder frame;
    frame.Color(Rgb(90, 100, 120)).Box(Vec3(2.6f, 0.08f, 3.0f), Vec3(0, -0.03f, 0));
    // The rails cover x from 1.2 to 1.3 on each side, so they start exactly where the 2.4 wide
    // belt ends.
    for (float x : {-1.25f, 1.25f})
        frame.Color(palette::Yellow).Box(Vec3(0.1f, 0.1f, 3.0f), Vec3(x, 0.02f, 0));
    const auto frameMesh = frame.Build("walk frame");
    auto frameMat = FlatMaterial("walk frame", palette::White);
    for (int i = 0; i < kWalkwaySegments; ++i) {
        // Segment centres lie at z = 1.5, 4.5 and so on to 13.5, so the 3 long pieces join without
        // gaps from 0 to 15.
        engine::GameObject* seg =
            Node(w, &walk->transform(), "Segment" + std::to_string(i), Vec3(0, 0, 1.5f + 3.0f * i));
        // The belt lies at 0.02, just above the frame's top at 0.01, so that the two surfaces do
        // not flicker through each other.
        Show(Node(w, &seg->transform(), "Belt", Vec3(0, 0.02f, 0)), strip, material);
        Show(Node(w, &seg->transform(), "Frame"), frameMesh, frameMat);
        seg->SetActive(false);
    }
    return walk;
}

engine::GameObject* BuildZone(engine::World& w, ZoneKind kind, engine::Transform* parent) {
    struct Style {
        const char* name;
        Vec4 color;
        IconKind icon;
    };
    // Indexed by the value of ZoneKind, so the rows must keep the order of that enum and a new
    // kind needs a row here.
    static const Style kStyles[] = {
        {"SellZone", palette::Green, IconKind::Coin},
        {"UpgradeZone", palette::Blue, IconKind::Upgrade},
        {"PickaxeShop", palette::Orange, IconKind::Pickaxe},
        {"HatShop", palette::Purple, IconKind::Hat},
    };
    const Style& s = kStyles[static_cast<int>(kind)];
    engine::GameObject* zone = Node(w, parent, s.name);

    // Child 0: the floating sign, upright and facing −z, with a back face.
    engine::GameObject* sign = Node(w, &zone->transform(), "Label", Vec3(0, 2.4f, 0));
    MeshBuilder board;
    // A plane lies flat, so it is tipped upright by 90 degrees about x; the second one is also
    // turned by 180 degrees to be seen from behind.
    board.At(Vec3(0), engine::Euler(-90, 0, 0)).Plane(Vec2(1.2f));
    board.At(Vec3(0), engine::Euler(-90, 180, 0)).Plane(Vec2(1.2f));
    const IconKind icon = s.icon;
    const Vec4 color = s.color;
    auto label = TexturePainter::Later(std::string(s.name) + " label", false, [icon, color] {
        TexturePainter pic(128, 128, Vec4(0));
        // The white disc is 6 pixels larger in radius than the coloured one and shows as a rim.
        // The 96-pixel icon starts at 16, which centres it in the 128-pixel picture.
        pic.Circle(Vec2(64), 62, palette::White).Circle(Vec2(64), 56, color);
        pic.Stamp(*IconTexture(icon, 0, true), Vec2(16), Vec2(96));
        return pic.Build("label", false);
    });
    Show(sign, board.Build("sign"),
         GlowMaterial(std::string(s.name) + " label", Vec4(1.0f), std::move(label)));

    // Made after the sign, so that the sign keeps child index 0.
    engine::GameObject* pad = Node(w, &zone->transform(), "Pad");
    MeshBuilder b;
    // The three layers end at heights 0.08, 0.10 and 0.11, so each inner one shows above the one
    // around it. The white layer stays visible as a rim 0.15 wide.
    b.Color(s.color).BeveledBox(Vec3(3.0f, 0.08f, 3.0f), 0.03f, Vec3(0, 0.04f, 0));
    b.Color(palette::White).BeveledBox(Vec3(2.5f, 0.02f, 2.5f), 0.01f, Vec3(0, 0.09f, 0));
    b.Color(s.color * Vec4(0.85f, 0.85f, 0.85f, 1))
        .BeveledBox(Vec3(2.2f, 0.02f, 2.2f), 0.01f, Vec3(0, 0.1f, 0));
    Show(pad, b.Build(s.name), FlatMaterial(s.name, palette::White));
    return zone;
}

}  // namespace art
