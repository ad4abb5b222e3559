/*
 * Builds the collectibles' meshes and object trees from tinted boxes and the art kit's gem meshes.
 * MeshObject makes each node that shows a mesh, and the order of the calls fixes the child indices
 * by which other code finds the parts, so reordering them breaks those lookups. Meshes and
 * materials that repeat within a display are made once and shared by its objects. The diamond icon
 * alone is not built directly but registered with the world as a function that makes it.
 */
#include "game/collectibles/CollectiblesArt.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/GemArt.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"
#include "game/collectibles/EndingGem.h"

namespace CollectiblesArt {

namespace {

using engine::Vec3;
using engine::Vec4;

// Gives each triangle three vertices of its own instead of sharing corners, so that a vertex
// belongs to one flat face and the box keeps hard edges. `base` has to be read before the pushes,
// as it is the index of the first new vertex.
void AddTriangle(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec4 color) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Takes both pointers by value and moves them on, so a caller passing a named pointer keeps its
// share and can use it for the next object.
engine::GameObject* MeshObject(engine::World& world, const std::string& name,
                               engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>(std::move(material));
    return go;
}

}  // namespace

std::shared_ptr<engine::Mesh> MakeBox(Vec3 size, Vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Box";
    const Vec3 h = size * 0.5f;
    // Each face: its outward axis and two in-plane axes; wound as every engine mesh is, so
    // that cross(b − a, c − a) of each triangle points out of the box.
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // u must not be parallel to f, or the cross product would be zero; hence x for the two y
        // faces and y for the others. For f = (0, 0, 1), u is (0, 1, 0) and v is (−1, 0, 0), and u
        // × v gives f again, which makes the winding face outwards.
        const Vec3 u = std::abs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 v = glm::cross(f, u);
        const Vec3 c = f * h;
        const Vec3 du = u * h, dv = v * h;
        // The corners run round the face as a, b, d, e, and the two triangles share the diagonal
        // from a to d. On the +z face of a cube of size 2 they are (1, −1, 1), (1, 1, 1), (−1, 1,
        // 1) and (−1, −1, 1).
        const Vec3 a = c - du - dv, b = c + du - dv, d = c + du + dv, e = c - du + dv;
        AddTriangle(*mesh, a, b, d, color);
        AddTriangle(*mesh, a, d, e, color);
    }
    mesh->RecalculateNormals();
    return mesh;
}

engine::GameObject* BuildGemDisplay(engine::World& world, engine::Transform* parent,
                                    const std::shared_ptr<engine::Material>& unlitGem, int places) {
    engine::GameObject* set = world.CreateGameObject("GemSet", parent);
    auto pedestalMat = std::make_shared<engine::Material>();
    pedestalMat->name = "Pedestal";
    const auto pedestal = MakeBox({1.0f, 0.6f, 1.0f}, {0.92f, 0.88f, 0.80f, 1.0f});
    for (int i = 0; i < places; ++i) {
        engine::GameObject* place =
            world.CreateGameObject("GemPlace" + std::to_string(i), &set->transform());
        // Place 7 falls in row 1, column 2, and so stands at (3.2, 0, 1.6).
        const int row = i / 5;
        place->transform().SetLocalPosition(
            {1.6f * static_cast<float>(i % 5), 0.0f, 1.6f * static_cast<float>(row)});
        // Child 0 is the gem; the pedestal under it comes second.
        engine::GameObject* gem =
            MeshObject(world, "Gem", &place->transform(), art::GemMesh(i), unlitGem);
        // Standing on its point just above the pedestal.
        gem->transform().SetLocalPosition({0.0f, 0.65f, 0.0f});
        engine::GameObject* stand =
            MeshObject(world, "Pedestal", &place->transform(), pedestal, pedestalMat);
        // The box is centred on its origin, so half its 0.6 height puts its base at 0 and its top
        // at 0.6, which is 0.05 below the gem's origin.
        stand->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    }
    return set;
}

engine::GameObject* BuildEndingGem(engine::World& world, engine::Transform& manager,
                                   std::shared_ptr<engine::Material> material) {
    // Uses the same cut as place 0 of the gem display.
    engine::GameObject* gem =
        MeshObject(world, "EndingGem", &manager, art::GemMesh(0), std::move(material));
    gem->AddComponent<EndingGem>();
    gem->SetActive(false);
    return gem;
}

engine::GameObject* BuildBoneCaseSet(engine::World& world, engine::Transform* parent,
                                     const std::shared_ptr<engine::Material>& unlitPiece,
                                     int cases) {
    engine::GameObject* set = world.CreateGameObject("BoneCaseSet", parent);
    auto glass = std::make_shared<engine::Material>();
    glass->name = "CaseGlass";
    // The frame encloses the pieces, so it has to let them show through.
    glass->color = {0.75f, 0.90f, 1.0f, 0.35f};
    glass->transparent = true;
    const auto frame = MakeBox({1.8f, 1.0f, 0.8f}, Vec4(1.0f));
    const auto skull = MakeBox({0.45f, 0.35f, 0.35f}, Vec4(1.0f));
    const auto rib = MakeBox({0.5f, 0.18f, 0.3f}, Vec4(1.0f));
    const auto tail = MakeBox({0.55f, 0.12f, 0.12f}, Vec4(1.0f));
    for (int k = 0; k < cases; ++k) {
        engine::GameObject* c =
            world.CreateGameObject("BoneCase" + std::to_string(k), &set->transform());
        // Frames are 1.8 wide, so a step of 2.2 leaves a gap of 0.4 between neighbours.
        c->transform().SetLocalPosition({2.2f * static_cast<float>(k), 0.0f, 0.0f});
        // The order is the slot order. BuildBone lists the same three sizes in the same order, so
        // a fossil matches the piece it lights; change both together.
        const std::shared_ptr<engine::Mesh> pieces[3] = {skull, rib, tail};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* piece = MeshObject(world, "Piece" + std::to_string(i),
                                                   &c->transform(), pieces[i], unlitPiece);
            // The centres lie at x −0.55, 0 and 0.55. The tail reaches furthest, to 0.55 + 0.275 =
            // 0.825, still inside the frame's half width of 0.9.
            piece->transform().SetLocalPosition(
                {-0.55f + 0.55f * static_cast<float>(i), 0.5f, 0.0f});
        }
        // Made after the pieces, because OpenAllPiece leaves out the last child.
        engine::GameObject* box = MeshObject(world, "Frame", &c->transform(), frame, glass);
        box->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        c->AddComponent<BoneCase>();
    }
    return set;
}

engine::GameObject* BuildBone(engine::World& world, engine::Transform* parent, int index,
                              Vec3 position, std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = world.CreateGameObject("Bone" + std::to_string(index), parent);
    go->transform().SetPosition(position);
    // Lying in the ground until it is freed.
    go->transform().SetLocalEulerAngles({0.0f, 30.0f * static_cast<float>(index), 80.0f});
    const Vec3 sizes[3] = {{0.45f, 0.35f, 0.35f}, {0.5f, 0.18f, 0.3f}, {0.55f, 0.12f, 0.12f}};
    // The double remainder keeps the subscript within 0 to 2 for a negative index too, as C++
    // gives −1 % 3 = −1: (−1 + 3) % 3 = 2. The Bone itself gets the index unwrapped.
    engine::GameObject* fossil =
        MeshObject(world, "Fossil", &go->transform(),
                   MakeBox(sizes[((index % 3) + 3) % 3], Vec4(1.0f)), std::move(material));
    fossil->transform().SetLocalScale(engine::Vec3(0.6f));
    // An empty object that must stay the fossil's first child: GetBone passes child 0 of the
    // fossil to the bone camera.
    world.CreateGameObject("CamTarget", &fossil->transform());
    go->AddComponent<Bone>()->Index = index;
    return go;
}

void RegisterDiaImageTemplate(engine::World& world) {
    // The function captures nothing and builds in the world it is handed, so it can safely outlive
    // this call.
    world.RegisterTemplate(kDiaImageTemplate, [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject(kDiaImageTemplate);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(engine::Vec2(0.0f));
        rt->SetSizeDelta(engine::Vec2(64.0f));
        auto* image = go->AddComponent<engine::Image>();
        image->color = {0.45f, 0.85f, 1.0f, 1.0f};
        // The icons fly across the canvas and must not catch touches meant for what lies beneath
        // them.
        image->raycastTarget = false;
        go->SetActive(false);
        return go;
    });
}

}  // namespace CollectiblesArt
