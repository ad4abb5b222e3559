#include "game/art/SceneryArt.h"

#include "game/art/Icons.h"
#include "game/art/TexturePainter.h"

namespace art {

namespace {

std::shared_ptr<engine::Material> Scrolling(std::string name, std::shared_ptr<engine::Texture> t,
                                            float glow) {
    auto m = TexturedMaterial(name, t);
    if (glow > 0.0f) {
        m->emissionMap = t;
        m->emissionColor = Vec4(glow, glow, glow, 1.0f);
    }
    return m;
}

}  // namespace

std::shared_ptr<engine::Texture> FloorTexture(int index) {
    index = ((index % kFloorTextureCount) + kFloorTextureCount) % kFloorTextureCount;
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
                    const float off = (y % 2) * 16.0f;
                    p.RoundedRect(Vec2(x * 32 + 2 + off, y * 32 + 2),
                                  Vec2(x * 32 + 30 + off, y * 32 + 30), 5,
                                  (x + y) % 2 ? Rgb(205, 200, 215) : Rgb(195, 192, 208));
                }
            break;
        case 3:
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

std::vector<std::shared_ptr<engine::Texture>> FloorTextures() {
    std::vector<std::shared_ptr<engine::Texture>> out;
    for (int i = 0; i < kFloorTextureCount; ++i)
        out.push_back(FloorTexture(i));
    return out;
}

std::shared_ptr<engine::Mesh> FloorMesh() {
    MeshBuilder b;
    b.Box(Vec3(1.0f, 0.5f, 1.0f), Vec3(0, -0.25f, 0));
    return b.Build("Floor");
}

std::shared_ptr<engine::Material> FloorMaterial(std::string name, int textureIndex) {
    auto t = FloorTexture(textureIndex);
    auto m = TexturedMaterial(std::move(name), t);
    m->emissionMap = t;
    m->emissionColor = Vec4(0.15f, 0.15f, 0.15f, 1.0f);
    return m;
}

std::shared_ptr<engine::Material> WaterMaterial() {
    TexturePainter p(64, 64);
    p.Gradient(Rgb(40, 150, 230), Rgb(80, 200, 250))
        .Noise(5, 4, Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0.35f));
    for (int k = 0; k < 4; ++k)
        p.Line(Vec2(4.0f + 16 * k, 10.0f + 14 * k), Vec2(14.0f + 16 * k, 12.0f + 14 * k), 2,
               Vec4(1, 1, 1, 0.7f));
    auto m = TexturedMaterial("water", p.Build("Water"), Vec4(1, 1, 1, 0.85f));
    m->transparent = true;
    return m;
}

std::shared_ptr<engine::Material> ConveyorMaterial() {
    TexturePainter p(64, 64, Rgb(60, 60, 70));
    // Chevrons along v, so an offset in y moves them along the belt.
    for (int k = 0; k < 2; ++k) {
        const float y = 8.0f + 32 * k;
        p.Polygon({{8, y}, {32, y + 16}, {56, y}, {56, y + 8}, {32, y + 24}, {8, y + 8}},
                  palette::Yellow);
    }
    return Scrolling("conveyor", p.Build("Conveyor"), 0.1f);
}

std::shared_ptr<engine::Material> MagmaMaterial() {
    TexturePainter p(64, 64);
    p.Gradient(Rgb(255, 80, 10), Rgb(255, 170, 30))
        .Noise(9, 4, Rgb(200, 30, 10, 0), Rgb(255, 230, 90), 0.7f);
    return Scrolling("magma", p.Build("Magma"), 0.8f);
}

std::shared_ptr<engine::Material> WalkwayMaterial() {
    TexturePainter p(64, 64, Rgb(70, 190, 255));
    for (int k = 0; k < 2; ++k) {
        const float y = 6.0f + 32 * k;
        p.Polygon({{12, y}, {32, y + 14}, {52, y}, {52, y + 8}, {32, y + 22}, {12, y + 8}},
                  palette::White);
    }
    p.Line(Vec2(2, 0), Vec2(2, 64), 3, Rgb(255, 220, 60))
        .Line(Vec2(62, 0), Vec2(62, 64), 3, Rgb(255, 220, 60));
    return Scrolling("moving walk", p.Build("MovingWalk"), 0.2f);
}

std::shared_ptr<engine::Mesh> StripMesh(Vec2 size, float tiles) {
    MeshBuilder b;
    b.Plane(size);
    auto mesh = b.Build("Strip");
    for (Vec2& uv : mesh->uvs)
        uv.y *= tiles;
    return mesh;
}

engine::GameObject* BuildWalkway(engine::World& w, std::shared_ptr<engine::Material> material,
                                 engine::Transform* parent) {
    engine::GameObject* walk = Node(w, parent, "MovingWalk");
    const auto strip = StripMesh(Vec2(2.4f, 3.0f), 1.0f);
    MeshBuilder frame;
    frame.Color(Rgb(90, 100, 120)).Box(Vec3(2.6f, 0.08f, 3.0f), Vec3(0, -0.03f, 0));
    for (float x : {-1.25f, 1.25f})
        frame.Color(palette::Yellow).Box(Vec3(0.1f, 0.1f, 3.0f), Vec3(x, 0.02f, 0));
    const auto frameMesh = frame.Build("walk frame");
    auto frameMat = FlatMaterial("walk frame", palette::White);
    for (int i = 0; i < kWalkwaySegments; ++i) {
        engine::GameObject* seg =
            Node(w, &walk->transform(), "Segment" + std::to_string(i), Vec3(0, 0, 1.5f + 3.0f * i));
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
    board.At(Vec3(0), engine::Euler(-90, 0, 0)).Plane(Vec2(1.2f));
    board.At(Vec3(0), engine::Euler(-90, 180, 0)).Plane(Vec2(1.2f));
    TexturePainter pic(128, 128, Vec4(0));
    pic.Circle(Vec2(64), 62, palette::White).Circle(Vec2(64), 56, s.color);
    const auto icon = IconTexture(s.icon, 0, true);
    pic.Stamp(*IconTexture(s.icon, 0, true), Vec2(16), Vec2(96));
    Show(sign, board.Build("sign"),
         GlowMaterial(std::string(s.name) + " label", Vec4(1.0f),
                      pic.Build(std::string(s.name) + " label", false)));

    engine::GameObject* pad = Node(w, &zone->transform(), "Pad");
    MeshBuilder b;
    b.Color(s.color).BeveledBox(Vec3(3.0f, 0.08f, 3.0f), 0.03f, Vec3(0, 0.04f, 0));
    b.Color(palette::White).BeveledBox(Vec3(2.5f, 0.02f, 2.5f), 0.01f, Vec3(0, 0.09f, 0));
    b.Color(s.color * Vec4(0.85f, 0.85f, 0.85f, 1))
        .BeveledBox(Vec3(2.2f, 0.02f, 2.2f), 0.01f, Vec3(0, 0.1f, 0));
    Show(pad, b.Build(s.name), FlatMaterial(s.name, palette::White));
    return zone;
}

}  // namespace art
