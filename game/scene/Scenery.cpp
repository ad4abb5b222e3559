#include "game/scene/Scenery.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/art/SceneryArt.h"
#include "game/flow/BackGroundManager.h"
#include "game/player/HatShop.h"
#include "game/player/MovingWalk.h"
#include "game/player/PickaxeShop.h"
#include "game/player/SellZone.h"
#include "game/player/UpgradeZone.h"
#include "game/scene/SceneryMeshes.h"
#include "game/util/NavSource.h"

using engine::GameObject;
using engine::Material;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;
using MaterialPtr = std::shared_ptr<Material>;

namespace Scenery {
namespace {

MaterialPtr Flat(const char* name, Vec4 color, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->transparent = transparent;
    return m;
}

GameObject* Part(engine::World& world, const char* name, Transform* parent, Vec3 position,
                 std::shared_ptr<engine::Mesh> mesh, MaterialPtr material) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform().SetPosition(position);
    if (mesh) {
        go->AddComponent<engine::MeshFilter>(std::move(mesh));
        go->AddComponent<engine::MeshRenderer>(std::move(material));
    }
    return go;
}

GameObject* Marker(engine::World& world, const char* name, Transform* parent, Vec3 position) {
    return Part(world, name, parent, position, nullptr, nullptr);
}

// A zone: a pad on the ground, its trigger box two units high over it and its tag. The
// miner's trigger reaches kAvatarReach around it, so the box is the pad shrunk by that
// reach and a step more: the zone takes the miner once it stands on the pad, kOnPadDepth
// in from the edge, never while it stands beside it.
template <class Zone>
GameObject* ZoneObject(engine::World& world, const char* name, Transform* parent, Vec3 position,
                       float sizeX, float sizeZ, Vec4 color) {
    GameObject* go = Part(world, name, parent, position, SceneryMeshes::ZonePadMesh(sizeX, sizeZ),
                          Flat(name, color));
    go->tag = name;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    const float inset = 2.0f * (kAvatarReach + kOnPadDepth);
    box->size = Vec3(std::max(sizeX - inset, 0.1f), 2.0f, std::max(sizeZ - inset, 0.1f));
    box->center = Vec3(0.0f, 1.0f, 0.0f);
    go->AddComponent<Zone>();
    return go;
}

// Pieces that never move, hide or change their look, drawn in one material each, become one
// mesh drawn in one call: their vertices placed as they stand under `frame`, each piece's
// colour carried by its vertices and the shared material left white, so the picture stays as
// it was. The new object goes under `into`, a child of `frame` at its origin (or `frame`
// itself). The pieces keep their objects and meshes (navigation and the zones' triggers read
// them) with their renderers off.
GameObject* MergeStill(engine::World& world, const char* name, Transform* frame, Transform* into,
                       std::initializer_list<GameObject*> pieces, MaterialPtr material) {
    auto merged = std::make_shared<engine::Mesh>();
    merged->name = name;
    for (GameObject* piece : pieces) {
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        const engine::Mesh& mesh = *piece->GetComponent<engine::MeshFilter>()->sharedMesh;
        engine::Mat4 place(1.0f);
        for (const Transform* t = &piece->transform(); t != frame; t = t->parent())
            place = engine::TRS(t->localPosition(), t->localRotation(), t->localScale()) * place;
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
        const Vec4 tint = renderer->sharedMaterial->color;
        const auto first = static_cast<std::uint32_t>(merged->positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            merged->positions.push_back(Vec3(place * Vec4(mesh.positions[i], 1.0f)));
            merged->normals.push_back(i < mesh.normals.size() ? turn * mesh.normals[i]
                                                              : Vec3(0.0f, 1.0f, 0.0f));
            merged->uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vec2(0.0f));
            merged->colors.push_back((i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f)) * tint);
        }
        for (std::uint32_t index : mesh.indices)
            merged->indices.push_back(first + index);
        renderer->SetEnabled(false);
    }
    return Part(world, name, into, Vec3(0.0f), std::move(merged), std::move(material));
}

void Decorations(engine::World& world, Transform* parent, Objects& out) {
    GameObject* decor = world.CreateGameObject("Decor", parent);
    Transform* t = &decor->transform();
    // A belt carrying sold pieces from behind the selling point toward the sell side's edge.
    // Its texture scrolls along v toward −v, so v runs along +x here.
    auto belt = SceneryMeshes::Box(Vec3(-2.6f, 0.0f, -0.45f), Vec3(2.6f, 0.9f, 0.45f), true);
    for (engine::Vec2& uv : belt->uvs)
        uv = engine::Vec2(uv.y, uv.x);
    Part(world, "Conveyor", t, Vec3(-6.9f, 0.0f, -2.55f), belt, out.convMat);
    Part(world, "SellCounter", t, Vec3(-3.55f, 0.0f, -2.55f),
         SceneryMeshes::Box(Vec3(-0.7f, 0.0f, -0.5f), Vec3(0.7f, 2.0f, 0.5f)),
         Flat("counter", Vec4(0.55f, 0.38f, 0.25f, 1.0f)));
    // Both sides share one mesh, so they are drawn in one call.
    const auto magma = SceneryMeshes::Box(Vec3(-0.8f, -0.4f, -8.0f), Vec3(0.8f, 0.0f, 8.0f), true);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kEndFloorHalfX + 1.0f);
        Part(world, side < 0 ? "MagmaLeft" : "MagmaRight", t, Vec3(x, -0.2f, 38.0f), magma,
             out.magmaMat);
    }
}

void BaseArea(engine::World& world, Transform* parent, Objects& out) {
    GameObject* base = Part(
        world, "BaseArea", parent, Vec3(0.0f),
        SceneryMeshes::Box(Vec3(kBaseMinX, -1.0f, kBaseMinZ), Vec3(kBaseMaxX, 0.0f, 0.0f), true),
        Flat("base", Vec4(0.84f, 0.7f, 0.5f, 1.0f)));
    base->AddComponent<NavSource>();
    out.baseArea = base;
    Transform* t = &base->transform();
    GameObject* line = Part(world, "StartLine", t, Vec3(0.0f, 0.0f, -0.15f),
                            SceneryMeshes::ZonePadMesh(kBaseMaxX - kBaseMinX, 0.3f),
                            Flat("start line", Vec4(1.0f, 1.0f, 1.0f, 1.0f)));

    out.sellZone = ZoneObject<SellZone>(world, "SellZone", t, Vec3(-4.6f, 0.0f, -4.2f), 2.4f, 2.4f,
                                        Vec4(0.35f, 0.8f, 0.35f, 1.0f));
    Transform* sell = &out.sellZone->transform();
    out.sellPoint = Marker(world, "SellPoint", sell, Vec3(-3.55f, 2.14f, -2.547f));
    out.moneyPos = Marker(world, "MoneyPos", sell, Vec3(-3.562f, 0.673f, -4.834f));
    out.moneyPile = Marker(world, "MoneyPile", sell, Vec3(-2.3f, 0.0f, -4.7f));
    out.upgradeZone = ZoneObject<UpgradeZone>(world, "UpgradeZone", t, Vec3(-5.0f, 0.0f, -11.0f),
                                              2.4f, 2.4f, Vec4(0.3f, 0.55f, 0.95f, 1.0f));
    out.pickaxeShop = ZoneObject<PickaxeShop>(world, "PickaxeShop", t, Vec3(4.0f, 0.0f, -12.5f),
                                              2.0f, 2.0f, Vec4(0.95f, 0.6f, 0.2f, 1.0f));
    out.hatShop = ZoneObject<HatShop>(world, "HatShop", t, Vec3(8.0f, 0.0f, -12.5f), 2.0f, 2.0f,
                                      Vec4(0.85f, 0.35f, 0.75f, 1.0f));

    // The base area with its start line and zone pads, and the counter beside it: one mesh.
    Transform* frame = parent;
    Transform* decor = frame->Find("Decor");
    MergeStill(world, "StillScenery", frame, decor,
               {&decor->Find("SellCounter")->gameObject(), base, line, out.sellZone,
                out.upgradeZone, out.pickaxeShop, out.hatShop},
               Flat("still scenery", Vec4(1.0f)));

    GameObject* walk = Marker(world, "MovingWalk", t, Vec3(0.0f, 0.0f, kWalkwayZ));
    walk->tag = "MovingWalk";
    for (int i = 0; i < Define::MovingMaxLevel; ++i) {
        const float z0 = MovingWalk::kSegmentLength * static_cast<float>(i);
        const std::string name = "Segment" + std::to_string(i);
        GameObject* seg =
            Part(world, name.c_str(), &walk->transform(), Vec3(0.0f, 0.0f, kWalkwayZ + z0),
                 SceneryMeshes::Box(
                     Vec3(-MovingWalk::kWidth * 0.5f, 0.0f, 0.0f),
                     Vec3(MovingWalk::kWidth * 0.5f, 0.06f, MovingWalk::kSegmentLength), true),
                 out.movingWalkMat);
        seg->SetActive(false);
    }
    auto* box = walk->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(MovingWalk::kWidth, MovingWalk::kHeight, 0.0f);
    box->SetEnabled(false);
    walk->AddComponent<MovingWalk>();
    out.movingWalk = walk;
}

}  // namespace

Objects Build(engine::World& world, Transform* parent) {
    engine::World::BuildScope scope(world);
    Objects out;
    // Textured, so that their scrolling offsets show as motion.
    out.convMat = art::ConveyorMaterial();
    out.magmaMat = art::MagmaMaterial();
    out.movingWalkMat = art::WalkwayMaterial();
    // The segments' uv run in units: the picture once across the belt, a slat every 0.5.
    out.movingWalkMat->mainTextureScale = engine::Vec2(1.0f / MovingWalk::kWidth, 0.5f);

    GameObject* bg = world.CreateGameObject("BackGround", parent);
    out.background = bg;
    Transform* t = &bg->transform();
    Decorations(world, t, out);
    BaseArea(world, t, out);

    auto mat1 = Flat("floor side", Vec4(0.55f, 0.4f, 0.28f, 1.0f));
    auto mat1_1 = Flat("floor edge", Vec4(0.45f, 0.32f, 0.22f, 1.0f));
    // The floor textures carry the colour of the top surfaces.
    auto mat2 = Flat("floor top", Vec4(1.0f));
    auto endMat = Flat("end floor", Vec4(1.0f));

    GameObject* floor =
        Part(world, "MainFloor", t, Vec3(0.0f, 0.0f, 8.0f), SceneryMeshes::FloorMesh(), mat2);
    floor->transform().SetLocalScale(Vec3(16.0f, 2.0f, 16.0f));
    floor->AddComponent<NavSource>();
    Part(world, "Sides", &floor->transform(), Vec3(0.0f, 0.0f, 8.0f),
         SceneryMeshes::Box(Vec3(-0.51f, -0.5f, -0.5f), Vec3(0.51f, -0.05f, 0.5f)), mat1);
    Part(world, "FarEdge", &floor->transform(), Vec3(0.0f, 0.0f, 8.0f),
         SceneryMeshes::Box(Vec3(-0.51f, -0.5f, 0.49f), Vec3(0.51f, -0.005f, 0.505f)), mat1_1);

    GameObject* endBridge =
        Part(world, "EndBridge", t, Vec3(0.0f, 0.0f, 32.0f),
             SceneryMeshes::BridgeMesh(kBridgeWidth, kBridgeNear, kBridgeFar, 0.05f),
             Flat("bridge", Vec4(0.62f, 0.42f, 0.26f, 1.0f)));
    endBridge->AddComponent<NavSource>();

    GameObject* moveBridge =
        Part(world, "MoveBridge", t, Vec3(0.0f),
             SceneryMeshes::BridgeMesh(kBridgeWidth, kMoveBridgeMinZ, kBaseMinZ + 0.5f, 0.05f),
             Flat("walk bridge", Vec4(0.62f, 0.42f, 0.26f, 1.0f)));
    moveBridge->SetActive(false);

    GameObject* endFloor = Part(world, "EndFloor", t, Vec3(0.0f),
                                SceneryMeshes::Box(Vec3(-kEndFloorHalfX, -1.0f, kEndFloorMinZ),
                                                   Vec3(kEndFloorHalfX, 0.0f, kEndFloorMaxZ), true),
                                endMat);
    endFloor->AddComponent<NavSource>();

    const float waterX = 120.0f, waterZ = 160.0f;
    Part(world, "Water1", t, Vec3(0.0f, -0.6f, 10.0f), SceneryMeshes::WaterMesh(waterX, waterZ),
         art::WaterMaterial(false));
    Part(world, "Water2", t, Vec3(0.0f, -0.5f, 10.0f), SceneryMeshes::WaterMesh(waterX, waterZ),
         art::WaterMaterial(true));

    out.managerSet = Part(world, "ManagerSet", t, Vec3(10.25f, 0.0f, -5.25f),
                          SceneryMeshes::ZonePadMesh(3.5f, 2.5f),
                          Flat("manager set", Vec4(0.95f, 0.85f, 0.3f, 1.0f)));
    out.managerSet->SetActive(false);
    out.revenueZone = Part(world, "RevenueZone", t, Vec3(6.0f, 0.0f, -5.5f),
                           SceneryMeshes::ZonePadMesh(2.0f, 2.0f),
                           Flat("revenue zone", Vec4(0.95f, 0.75f, 0.2f, 1.0f)));
    out.revenueZone->SetActive(false);

    auto* manager = bg->AddComponent<BackGroundManager>();
    manager->_managerSet = out.managerSet;
    manager->_revenueZone = out.revenueZone;
    manager->_endFloorMat = endMat;
    manager->_mainFloorMat1 = mat1;
    manager->_mainFloorMat1_1 = mat1_1;
    manager->_mainFloorMat2 = mat2;
    return out;
}

}  // namespace Scenery
