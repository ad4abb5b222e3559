#include "game/art/OreArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

namespace {

// Rock, copper, silver, gold, emerald, sapphire, and the ending vein, in five moods.
constexpr Vec4 kSchemes[kOreSchemeCount][kOreLevelCount] = {
    {Rgb(178, 150, 250), Rgb(232, 128, 60), Rgb(205, 212, 225), Rgb(255, 205, 40),
     Rgb(50, 200, 115), Rgb(75, 140, 255), Rgb(240, 65, 140)},
    {Rgb(242, 178, 190), Rgb(178, 230, 150), Rgb(150, 205, 250), Rgb(250, 218, 128),
     Rgb(205, 150, 242), Rgb(250, 115, 100), Rgb(90, 242, 230)},
    {Rgb(200, 230, 242), Rgb(140, 205, 230), Rgb(100, 165, 242), Rgb(140, 128, 242),
     Rgb(235, 250, 255), Rgb(50, 230, 205), Rgb(255, 255, 140)},
    {Rgb(176, 170, 196), Rgb(190, 76, 50), Rgb(242, 115, 25), Rgb(255, 165, 50), Rgb(255, 230, 90),
     Rgb(215, 25, 40), Rgb(150, 40, 180)},
    {Rgb(232, 192, 92), Rgb(115, 178, 64), Rgb(190, 230, 76), Rgb(50, 140, 90), Rgb(242, 150, 190),
     Rgb(140, 76, 205), Rgb(250, 90, 200)},
};

// The rock each scheme's crystals grow in: grey, rosy, icy, volcanic and mossy.
constexpr Vec4 kStones[kOreSchemeCount] = {Rgb(120, 116, 114), Rgb(176, 152, 156),
                                           Rgb(150, 168, 186), Rgb(92, 78, 80), Rgb(132, 122, 96)};

// Cells of the ore atlas, 4 × 2 cells of 2 × 2 texels, read with nearest filtering so a
// face takes one flat colour: the rock's top, sides and bevels on the lower row, the
// crystal, its bright and its shaded facets on the upper one.
enum class Cell { RockTop, RockSide, RockBevel, Crystal = 4, CrystalLight, CrystalShade };
constexpr int kCellsX = 4;
constexpr int kCellTexels = 2;

// How deep inside the rock a crystal's triangle must lie to be left out: well beyond what
// depth precision could let show through.
constexpr float kHiddenDepth = 1e-3f;

Vec2 CellUv(Cell cell) {
    const int i = static_cast<int>(cell);
    const int row = i / kCellsX;
    return Vec2((static_cast<float>(i % kCellsX) + 0.5f) / kCellsX,
                (static_cast<float>(row) + 0.5f) / 2.0f);
}

Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return Vec4(glm::mix(Vec3(a), Vec3(b), t), 1.0f);
}

// The atlases of one scheme's levels stacked in bands, level 0 at the bottom, so that the
// blocks and pieces of every level share one texture and are drawn together; a level's
// material looks at its band through its texture offset and scale.
std::shared_ptr<engine::Texture> Atlas(
    std::string name, std::vector<std::array<Vec4, std::size_t{2} * kCellsX>> levels) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::move(name);
    t->smooth = false;
    t->repeat = false;
    // Painted when first drawn: a headless run never paints it.
    t->paint = [levels = std::move(levels)](engine::Texture& tex) {
        const int bandHeight = 2 * kCellTexels;
        tex.Resize(kCellsX * kCellTexels, bandHeight * static_cast<int>(levels.size()));
        for (int y = 0; y < tex.height; ++y) {
            const auto& cells = levels[static_cast<std::size_t>(y / bandHeight)];
            for (int x = 0; x < tex.width; ++x) {
                const int cell = ((y % bandHeight) / kCellTexels) * kCellsX + x / kCellTexels;
                const Vec4& c = cells[static_cast<std::size_t>(cell)];
                std::uint8_t* px = tex.Pixel(x, y);
                for (int k = 0; k < 4; ++k)
                    px[k] = static_cast<std::uint8_t>(
                        std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            }
        }
    };
    return t;
}

// Gives every triangle of `mesh` from vertex `first` on the uv of one cell, picked from
// its normal by `pick`.
template <typename Pick>
void PaintCells(engine::Mesh& mesh, std::size_t first, Pick pick) {
    mesh.uvs.resize(mesh.positions.size(), CellUv(Cell::RockSide));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i];
        if (a < first) continue;
        const Vec3 n = mesh.normals.empty() ? Vec3(0, 1, 0) : mesh.normals[a];
        const Vec2 uv = CellUv(pick(n, i / 3));
        for (std::size_t k = 0; k < 3; ++k)
            mesh.uvs[mesh.indices[i + k]] = uv;
    }
}

Cell CrystalFacet(Vec3 n, std::size_t triangle) {
    if (n.y > 0.5f) return Cell::CrystalLight;
    return triangle % 2 ? Cell::Crystal : Cell::CrystalShade;
}

}  // namespace

Vec4 OreColor(int scheme, int level) {
    return kSchemes[std::clamp(scheme, 0, kOreSchemeCount - 1)]
                   [std::clamp(level, 0, kOreLevelCount - 1)];
}

Vec4 OreStoneColor(int scheme) {
    return kStones[std::clamp(scheme, 0, kOreSchemeCount - 1)];
}

std::vector<std::vector<std::shared_ptr<engine::Material>>> OreMaterialSets() {
    std::vector<std::vector<std::shared_ptr<engine::Material>>> sets(kOreSchemeCount);
    for (int s = 0; s < kOreSchemeCount; ++s) {
        std::vector<std::array<Vec4, std::size_t{2} * kCellsX>> looks, glows;
        for (int l = 0; l < kOreLevelCount; ++l) {
            const Vec4 ore = OreColor(s, l);
            // The rock takes a hint of its ore, so a vein's levels read apart from afar.
            const Vec4 rock = Mix(OreStoneColor(s), ore, 0.38f);
            const Vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
            looks.push_back({Mix(rock, Vec4(1.0f), 0.12f), rock, Mix(rock, black, 0.18f), rock, ore,
                             Mix(ore, Vec4(1.0f), 0.45f), Mix(ore, black, 0.2f), ore});
            glows.push_back({black, black, black, black, ore, ore, ore, ore});
        }
        const std::string scheme = "MineMat" + std::to_string(s + 1);
        auto look = Atlas(scheme, std::move(looks)),
             glow = Atlas(scheme + "Glow", std::move(glows));
        const float band = 1.0f / static_cast<float>(kOreLevelCount);
        for (int l = 0; l < kOreLevelCount; ++l) {
            auto m = TexturedMaterial(scheme + "_" + std::to_string(l), look);
            m->emissionMap = glow;
            m->mainTextureOffset = m->emissionOffset = Vec2(0.0f, band * static_cast<float>(l));
            m->mainTextureScale = m->emissionScale = Vec2(1.0f, band);
            m->emissionColor = Vec4(Vec3(0.12f + 0.05f * static_cast<float>(l)), 1.0f);
            sets[s].push_back(m);
        }
    }
    return sets;
}

Vec2 OreCrystalUv() {
    return CellUv(Cell::Crystal);
}

std::shared_ptr<engine::Mesh> OreBlockMesh() {
    MeshBuilder b;
    // A chunky rock slab with bright crystals poking out of its sides, two on each.
    b.BeveledBox(Vec3(0.9f, kOreBlockHeight * 0.96f, 0.9f), 0.07f,
                 Vec3(0, kOreBlockHeight * 0.5f, 0));
    const std::size_t rockEnd = b.mesh().positions.size();
    const std::size_t rockTriangles = b.mesh().indices.size() / 3;
    const struct {
        float along;  // across the side, −0.5..0.5 of its width
        float y;
        float tilt;  // degrees away from straight out
        float size;
    } crystals[] = {{-0.22f, 0.2f, 10.0f, 0.13f},
                    {0.2f, 0.14f, -15.0f, 0.1f},
                    {0.05f, 0.24f, 20.0f, 0.12f},
                    {-0.3f, 0.16f, -10.0f, 0.09f}};
    for (int side = 0; side < 4; ++side) {
        const float turn = 90.0f * static_cast<float>(side);
        for (int k = 0; k < 2; ++k) {
            const auto& c = crystals[(side + k * 2) % 4];
            const Quat around = engine::Euler(0.0f, turn, 0.0f);
            const Vec3 at = around * Vec3(c.along * 0.9f, c.y, 0.43f);
            // Lying along +z (out of this side), leaning up a little and sideways by tilt.
            const Quat lean = around * engine::Euler(80.0f, c.tilt, 0.0f);
            b.At(at, lean).Loft(MeshBuilder::Polygon(5, 18.0f * static_cast<float>(side + k)),
                                {{c.size, -0.06f, 0}, {c.size * 1.05f, 0.07f, 0}, {0, 0.24f, 0}});
        }
    }
    auto mesh = b.Build("OreBlock");
    PaintCells(*mesh, 0, [&](Vec3 n, std::size_t) {
        if (std::abs(n.y) > 0.9f) return Cell::RockTop;
        if (std::abs(n.x) > 0.9f || std::abs(n.z) > 0.9f) return Cell::RockSide;
        return Cell::RockBevel;
    });
    PaintCells(*mesh, rockEnd, CrystalFacet);
    // What can never be seen costs as much to draw as what is: the crystals' roots inside
    // the rock go.
    RemoveTrianglesInside(*mesh, rockTriangles, rockTriangles, kHiddenDepth);
    WeldVertices(*mesh);
    return mesh;
}

std::shared_ptr<engine::Mesh> OrePieceMesh() {
    MeshBuilder b;
    // A chunky double-pointed crystal nugget.
    b.Loft(MeshBuilder::Polygon(6),
           {{0, -0.16f, 0}, {0.18f, -0.03f, 10}, {0.15f, 0.06f, 20}, {0, 0.19f, 30}});
    auto mesh = b.Build("OrePiece");
    PaintCells(*mesh, 0, CrystalFacet);
    WeldVertices(*mesh);
    return mesh;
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
