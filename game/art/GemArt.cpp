/*
 * Turns a table of cuts into faceted gem meshes and places them in the scene. GemMesh reads one
 * row, picks an outline and stacks rings for MeshBuilder::Loft; the display and the ending gem
 * both take their shapes from it. A mesh is built anew on each call, so a caller that wants to
 * share one has to keep it.
 */
#include "game/art/GemArt.h"

namespace art {

namespace {

struct Cut {
    int sides;
    float star;      // inner radius of a star outline; 1 = a plain polygon
    float crown;     // height of the crown above the girdle
    float table;     // radius of the flat top (0 = pointed)
    float pavilion;  // depth below the girdle
    float twist;     // degrees the crown turns against the pavilion
    float waist;     // an extra ring in the pavilion at this radius (0 = none)
};

// A twist of half the corner step sets the crown's corners over the middle of the girdle's edges:
// 6 sides step by 60 degrees, so 30 does it.
constexpr Cut kCuts[kGemShapeCount] = {
    {8, 1, 0.12f, 0.55f, 0.3f, 0, 0},      {6, 1, 0.15f, 0.5f, 0.35f, 30, 0},
    {4, 1, 0.2f, 0.0f, 0.2f, 0, 0},        {5, 0.5f, 0.08f, 0.6f, 0.1f, 0, 0},
    {10, 1, 0.1f, 0.6f, 0.25f, 18, 0.6f},  {3, 1, 0.18f, 0.4f, 0.3f, 0, 0},
    {12, 1, 0.08f, 0.7f, 0.35f, 0, 0.5f},  {6, 0.6f, 0.12f, 0.3f, 0.2f, 30, 0},
    {7, 1, 0.25f, 0.0f, 0.25f, 0, 0},      {8, 0.7f, 0.1f, 0.5f, 0.15f, 22.5f, 0},
    {5, 1, 0.14f, 0.45f, 0.4f, 36, 0.4f},  {4, 0.45f, 0.06f, 0.5f, 0.06f, 0, 0},
    {9, 1, 0.2f, 0.5f, 0.2f, 20, 0},       {6, 1, 0.35f, 0.0f, 0.35f, 30, 0},
    {16, 1, 0.06f, 0.75f, 0.3f, 0, 0.8f},  {3, 0.8f, 0.15f, 0.3f, 0.25f, 60, 0},
    {8, 1, 0.3f, 0.2f, 0.12f, 0, 0},       {6, 0.4f, 0.1f, 0.55f, 0.1f, 0, 0},
    {11, 1, 0.12f, 0.5f, 0.45f, 16, 0.5f}, {4, 1, 0.1f, 0.7f, 0.4f, 45, 0.7f},
};

}  // namespace

std::shared_ptr<engine::Mesh> GemMesh(int index) {
    // The second modulo is needed because % keeps the sign in C++: -1 gives -1, then 19, then 19.
    index = ((index % kGemShapeCount) + kGemShapeCount) % kGemShapeCount;
    const Cut& c = kCuts[index];
    const float r = 0.25f;
    const std::vector<Vec2> outline =
        c.star < 1.0f ? MeshBuilder::Star(c.sides, c.star) : MeshBuilder::Polygon(c.sides);
    std::vector<LoftRing> rings;
    // Rings go from the bottom up. This one has radius 0, so the gem starts as a point at y = 0
    // and Loft puts no cap there.
    rings.push_back({0.0f, 0.0f, 0.0f});
    if (c.waist > 0) rings.push_back({r * c.waist, c.pavilion * 0.6f, c.twist * 0.5f});
    rings.push_back({r, c.pavilion, 0.0f});
    rings.push_back({r * 0.98f, c.pavilion + 0.03f, 0.0f});
    // With a table of 0 this ring closes to a point as well, and Loft leaves out the top cap.
    rings.push_back({r * c.table, c.pavilion + 0.03f + c.crown, c.twist});
    MeshBuilder b;
    b.Color(Vec4(1.0f)).Loft(outline, rings);
    return b.Build("Gem" + std::to_string(index));
}

std::vector<std::shared_ptr<engine::Mesh>> GemMeshes() {
    std::vector<std::shared_ptr<engine::Mesh>> out;
    out.reserve(kGemShapeCount);
    for (int i = 0; i < kGemShapeCount; ++i)
        out.push_back(GemMesh(i));
    return out;
}

std::shared_ptr<engine::Material> CollectedGemMaterial() {
    auto m = FlatMaterial("GemMat", Rgb(255, 90, 200));
    m->emissionColor = Vec4(0.45f, 0.15f, 0.35f, 1.0f);
    return m;
}

std::shared_ptr<engine::Material> EmptyGemMaterial() {
    auto m = FlatMaterial("GemEmpty", Rgb(190, 200, 215, 150));
    m->transparent = true;
    return m;
}

engine::GameObject* BuildGemDisplay(engine::World& w, engine::Transform* parent) {
    engine::GameObject* set = Node(w, parent, "GemSet");
    auto empty = EmptyGemMaterial();
    auto stone = FlatMaterial("pedestal", Rgb(235, 225, 250));
    MeshBuilder pedestal;
    pedestal.Color(Vec4(1.0f)).Cylinder(0.3f, 0.24f, 0.5f, 8);
    pedestal.Color(Rgb(200, 170, 255)).At(Vec3(0, 0.5f, 0)).Cylinder(0.28f, 0.28f, 0.06f, 8);
    const auto pedestalMesh = pedestal.Build("pedestal");
    for (int i = 0; i < kGemShapeCount; ++i) {
        // Five places to a row: i = 7 falls in row 1, column 2, at (2.4, 0, -1.2).
        const int row = i / 5;
        const Vec3 at(1.2f * (i % 5), 0, -1.2f * row);
        engine::GameObject* place = Node(w, &set->transform(), "GemPlace" + std::to_string(i), at);
        // The pedestal is 0.56 high, so the gem floats 0.09 above it. The gem is created before
        // the pedestal to be child 0.
        engine::GameObject* gem = Node(w, &place->transform(), "Gem", Vec3(0, 0.65f, 0));
        Show(gem, GemMesh(i), empty);
        Show(Node(w, &place->transform(), "Pedestal"), pedestalMesh, stone, true);
    }
    return set;
}

engine::GameObject* BuildEndingGem(engine::World& w, engine::Transform* parent) {
    engine::GameObject* gem = Node(w, parent, "EndingGem");
    Show(gem, GemMesh(0), CollectedGemMaterial(), true);
    // Starts hidden; the caller has to activate it.
    gem->SetActive(false);
    return gem;
}

}  // namespace art
