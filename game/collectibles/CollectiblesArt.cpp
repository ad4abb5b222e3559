#include "game/collectibles/CollectiblesArt.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/collectibles/Bone.h"
#include "game/collectibles/BoneCase.h"
#include "game/collectibles/EndingGem.h"

namespace CollectiblesArt {

namespace {

using engine::Vec3;
using engine::Vec4;

// Bright cheerful tints, one after another around the display.
constexpr Vec4 kGemTints[] = {
    {0.95f, 0.20f, 0.30f, 1.0f}, {0.20f, 0.55f, 0.95f, 1.0f}, {0.25f, 0.85f, 0.40f, 1.0f},
    {0.98f, 0.80f, 0.15f, 1.0f}, {0.70f, 0.30f, 0.95f, 1.0f}, {0.15f, 0.90f, 0.90f, 1.0f},
    {1.00f, 0.50f, 0.15f, 1.0f}, {0.95f, 0.45f, 0.75f, 1.0f},
};

void AddTriangle(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec4 color) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

engine::GameObject* MeshObject(engine::World& world, const std::string& name,
                               engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>(std::move(material));
    return go;
}

}  // namespace

std::shared_ptr<engine::Mesh> MakeGemMesh(int index) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Gem" + std::to_string(index);
    const int sides = 3 + index % 6;
    const float radius = 0.5f - 0.04f * static_cast<float>(index % 3);
    const float top = 0.25f + 0.1f * static_cast<float>(index % 4);
    const float bottom = -0.45f - 0.05f * static_cast<float>((index / 4) % 3);
    const Vec4 tint = kGemTints[index % 8];
    const Vec4 shade{tint.r * 0.75f, tint.g * 0.75f, tint.b * 0.75f, 1.0f};
    const Vec3 apexTop{0.0f, top, 0.0f};
    const Vec3 apexBottom{0.0f, bottom, 0.0f};
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / sides;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / sides;
        const Vec3 p0{radius * std::cos(a0), 0.0f, radius * std::sin(a0)};
        const Vec3 p1{radius * std::cos(a1), 0.0f, radius * std::sin(a1)};
        // Counter-clockwise seen from outside (the world is left-handed).
        AddTriangle(*mesh, apexTop, p0, p1, i % 2 ? tint : shade);
        AddTriangle(*mesh, apexBottom, p1, p0, i % 2 ? shade : tint);
    }
    mesh->RecalculateNormals();
    return mesh;
}

std::vector<std::shared_ptr<engine::Mesh>> MakeGemMeshes(int count) {
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    for (int i = 0; i < count; ++i)
        meshes.push_back(MakeGemMesh(i));
    return meshes;
}

std::shared_ptr<engine::Mesh> MakeBox(Vec3 size, Vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Box";
    const Vec3 h = size * 0.5f;
    // Each face: its outward axis and two in-plane axes; wound counter-clockwise seen from
    // outside in the left-handed world, as the terrain is seen from above.
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        const Vec3 u = std::abs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 v = glm::cross(f, u);
        const Vec3 c = f * h;
        const Vec3 du = u * h, dv = v * h;
        const Vec3 a = c - du - dv, b = c + du - dv, d = c + du + dv, e = c - du + dv;
        AddTriangle(*mesh, a, d, b, color);
        AddTriangle(*mesh, a, e, d, color);
    }
    mesh->RecalculateNormals();
    return mesh;
}

engine::GameObject* BuildGemDisplay(engine::World& world, engine::Transform* parent,
                                    std::shared_ptr<engine::Material> unlitGem, int places) {
    engine::GameObject* set = world.CreateGameObject("GemSet", parent);
    auto pedestalMat = std::make_shared<engine::Material>();
    pedestalMat->name = "Pedestal";
    const auto pedestal = MakeBox({1.0f, 0.6f, 1.0f}, {0.92f, 0.88f, 0.80f, 1.0f});
    for (int i = 0; i < places; ++i) {
        engine::GameObject* place =
            world.CreateGameObject("GemPlace" + std::to_string(i), &set->transform());
        place->transform().SetLocalPosition(
            {1.6f * static_cast<float>(i % 5), 0.0f, 1.6f * static_cast<float>(i / 5)});
        // Child 0 is the gem; the pedestal under it comes second.
        engine::GameObject* gem =
            MeshObject(world, "Gem", &place->transform(), MakeGemMesh(i), unlitGem);
        gem->transform().SetLocalPosition({0.0f, 1.1f, 0.0f});
        engine::GameObject* stand =
            MeshObject(world, "Pedestal", &place->transform(), pedestal, pedestalMat);
        stand->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    }
    return set;
}

engine::GameObject* BuildEndingGem(engine::World& world, engine::Transform& manager,
                                   std::shared_ptr<engine::Material> material) {
    engine::GameObject* gem =
        MeshObject(world, "EndingGem", &manager, MakeGemMesh(0), std::move(material));
    gem->AddComponent<EndingGem>();
    gem->SetActive(false);
    return gem;
}

engine::GameObject* BuildBoneCaseSet(engine::World& world, engine::Transform* parent,
                                     std::shared_ptr<engine::Material> unlitPiece, int cases) {
    engine::GameObject* set = world.CreateGameObject("BoneCaseSet", parent);
    auto glass = std::make_shared<engine::Material>();
    glass->name = "CaseGlass";
    glass->color = {0.75f, 0.90f, 1.0f, 0.35f};
    glass->transparent = true;
    const auto frame = MakeBox({1.8f, 1.0f, 0.8f}, Vec4(1.0f));
    const auto skull = MakeBox({0.45f, 0.35f, 0.35f}, Vec4(1.0f));
    const auto rib = MakeBox({0.5f, 0.18f, 0.3f}, Vec4(1.0f));
    const auto tail = MakeBox({0.55f, 0.12f, 0.12f}, Vec4(1.0f));
    for (int k = 0; k < cases; ++k) {
        engine::GameObject* c =
            world.CreateGameObject("BoneCase" + std::to_string(k), &set->transform());
        c->transform().SetLocalPosition({2.2f * static_cast<float>(k), 0.0f, 0.0f});
        const std::shared_ptr<engine::Mesh> pieces[3] = {skull, rib, tail};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* piece = MeshObject(world, "Piece" + std::to_string(i),
                                                   &c->transform(), pieces[i], unlitPiece);
            piece->transform().SetLocalPosition(
                {-0.55f + 0.55f * static_cast<float>(i), 0.5f, 0.0f});
        }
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
    engine::GameObject* fossil =
        MeshObject(world, "Fossil", &go->transform(),
                   MakeBox(sizes[((index % 3) + 3) % 3], Vec4(1.0f)), std::move(material));
    fossil->transform().SetLocalScale(engine::Vec3(0.6f));
    world.CreateGameObject("CamTarget", &fossil->transform());
    go->AddComponent<Bone>()->Index = index;
    return go;
}

void RegisterDiaImageTemplate() {
    engine::RegisterTemplate(kDiaImageTemplate, [](engine::World& w) {
        engine::GameObject* go = w.CreateGameObject(kDiaImageTemplate);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(engine::Vec2(0.0f));
        rt->SetSizeDelta(engine::Vec2(64.0f));
        auto* image = go->AddComponent<engine::Image>();
        image->color = {0.45f, 0.85f, 1.0f, 1.0f};
        image->raycastTarget = false;
        go->SetActive(false);
        return go;
    });
}

}  // namespace CollectiblesArt
