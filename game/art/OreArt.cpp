#include "game/art/OreArt.h"

#include <algorithm>

namespace art {

namespace {

// Rock, copper, silver, gold, emerald, sapphire, and the ending vein, in five moods.
constexpr Vec4 kSchemes[kOreSchemeCount][kOreLevelCount] = {
    {Rgb(150, 145, 140), Rgb(225, 130, 70), Rgb(205, 212, 225), Rgb(255, 205, 40),
     Rgb(50, 200, 115), Rgb(75, 140, 255), Rgb(240, 65, 140)},
    {Rgb(242, 178, 190), Rgb(178, 230, 150), Rgb(150, 205, 250), Rgb(250, 218, 128),
     Rgb(205, 150, 242), Rgb(250, 115, 100), Rgb(90, 242, 230)},
    {Rgb(200, 230, 242), Rgb(140, 205, 230), Rgb(100, 165, 242), Rgb(140, 128, 242),
     Rgb(235, 250, 255), Rgb(50, 230, 205), Rgb(255, 255, 140)},
    {Rgb(115, 80, 76), Rgb(190, 76, 50), Rgb(242, 115, 25), Rgb(255, 165, 50), Rgb(255, 230, 90),
     Rgb(215, 25, 40), Rgb(150, 40, 180)},
    {Rgb(140, 115, 76), Rgb(115, 178, 64), Rgb(190, 230, 76), Rgb(50, 140, 90), Rgb(242, 150, 190),
     Rgb(140, 76, 205), Rgb(250, 90, 200)},
};

}  // namespace

Vec4 OreColor(int scheme, int level) {
    return kSchemes[std::clamp(scheme, 0, kOreSchemeCount - 1)]
                   [std::clamp(level, 0, kOreLevelCount - 1)];
}

std::vector<std::vector<std::shared_ptr<engine::Material>>> OreMaterialSets() {
    std::vector<std::vector<std::shared_ptr<engine::Material>>> sets(kOreSchemeCount);
    for (int s = 0; s < kOreSchemeCount; ++s) {
        for (int l = 0; l < kOreLevelCount; ++l) {
            auto m = FlatMaterial("MineMat" + std::to_string(s + 1) + "_" + std::to_string(l),
                                  OreColor(s, l));
            m->emissionColor = Vec4(Vec3(OreColor(s, l)) * (0.04f * l), 1.0f);
            sets[s].push_back(m);
        }
    }
    return sets;
}

std::shared_ptr<engine::Mesh> OreBlockMesh() {
    MeshBuilder b;
    // A chunky rock slab with bright crystals poking out of its sides.
    b.Color(Vec4(0.82f, 0.82f, 0.82f, 1))
        .BeveledBox(Vec3(0.9f, kOreBlockHeight * 0.96f, 0.9f), 0.06f,
                    Vec3(0, kOreBlockHeight * 0.5f, 0));
    const struct {
        Vec3 at;
        Vec3 euler;
        float size;
    } crystals[] = {{{0.42f, 0.22f, 0.1f}, {0, 0, -70}, 0.12f},
                    {{-0.3f, 0.18f, 0.42f}, {70, 20, 0}, 0.1f},
                    {{-0.42f, 0.25f, -0.2f}, {0, 0, 75}, 0.09f},
                    {{0.15f, 0.2f, -0.42f}, {-70, 0, 10}, 0.11f}};
    for (const auto& c : crystals) {
        b.Color(Vec4(1.0f))
            .At(c.at, engine::Euler(c.euler))
            .Loft(MeshBuilder::Polygon(5), {{c.size, -0.05f, 0}, {c.size, 0.05f, 0}, {0, 0.2f, 0}});
    }
    return b.Build("OreBlock");
}

std::shared_ptr<engine::Mesh> OrePieceMesh() {
    MeshBuilder b;
    // A chunky double-pointed nugget.
    b.Color(Vec4(1.0f))
        .Loft(MeshBuilder::Polygon(6),
              {{0, -0.14f, 0}, {0.16f, -0.02f, 10}, {0.13f, 0.06f, 20}, {0, 0.16f, 30}});
    return b.Build("OrePiece");
}

engine::GameObject* BuildOreVein(engine::World& w, engine::Transform* parent,
                                 const std::vector<std::shared_ptr<engine::Material>>& mats,
                                 const std::array<int, 6>& levels) {
    engine::GameObject* vein = Node(w, parent, "MineSet");
    const auto mesh = OreBlockMesh();
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* block =
            Node(w, &vein->transform(), "Mine" + std::to_string(i), Vec3(0, kOreBlockHeight * i, 0),
                 engine::Euler(0, 90.0f * (i % 4), 0));
        const int level = std::clamp(levels[i], 0, kOreLevelCount - 1);
        Show(block, mesh,
             mats.empty() ? nullptr : mats[std::min<std::size_t>(level, mats.size() - 1)], i == 0);
    }
    return vein;
}

engine::GameObject* BuildOrePiece(engine::World& w, engine::Transform* parent,
                                  std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = Node(w, parent, "MinePiece");
    Show(go, OrePieceMesh(), std::move(material), true);
    return go;
}

}  // namespace art
