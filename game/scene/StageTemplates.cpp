/*
 * Builds the object tree of a stage from its layout and registers one such builder per stage with
 * the world. A registered builder owns its layout, so making a stage from it reads no file. Within
 * a stage the veins come first, because the bones refer to their top blocks by vein number.
 * Checking and registering use the same file reader, so a check made beforehand also spares the
 * registration a second parse of unchanged files.
 */
#include "game/scene/StageTemplates.h"

#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "game/art/ArtKit.h"
#include "game/art/OreArt.h"
#include "game/art/PropsArt.h"
#include "game/collectibles/Bone.h"
#include "game/flow/MineActiveManager.h"
#include "game/player/Mine.h"
#include "game/player/MineSet.h"
#include "game/player/PowerPickaxe.h"
#include "game/player/SpeedPickaxe.h"
#include "game/player/TNT.h"

using engine::GameObject;
using engine::Vec3;

namespace StageTemplates {

namespace {

// The highest tier a layout may give; the ending vein gets it whatever its own entry says.
constexpr int kEndingTier = 9;

// Shared by every block of every stage; the blocks' materials come from their level.
const std::shared_ptr<engine::Mesh>& BlockMesh() {
    // Made on the first call and then shared, so changing this mesh would change every block that
    // shows it.
    static const std::shared_ptr<engine::Mesh> mesh = art::OreBlockMesh();
    return mesh;
}

const std::shared_ptr<engine::Material>& UnsetBlockMaterial() {
    static const std::shared_ptr<engine::Material> mat =
        art::FlatMaterial("OreBlockUnset", art::OreColor(0, 0));
    return mat;
}

// An empty or unknown name matches no branch, leaves `go` null and adds nothing.
void AddFreeItem(engine::World& w, engine::Transform& top, const std::string& item) {
    GameObject* go = nullptr;
    if (item == "PowerPickaxe") {
        go = art::BuildPowerPickaxeItem(w, &top);
        go->AddComponent<PowerPickaxe>()->SetMyType(FreeItemType::PowerPickaxe);
    } else if (item == "SpeedPickaxe") {
        go = art::BuildSpeedPickaxeItem(w, &top);
        go->AddComponent<SpeedPickaxe>()->SetMyType(FreeItemType::SpeedPickaxe);
    } else if (item == "TNT") {
        go = art::BuildTNTItem(w, &top);
        go->AddComponent<TNT>()->SetMyType(FreeItemType::TNT);
    }
    // The offset is one block height, the same step that separates the blocks, measured from the
    // top block's origin. As a child of that block the item also takes on its turn, 90 degrees for
    // block 5.
    if (go) go->transform().SetLocalPosition(Vec3(0.0f, art::kOreBlockHeight, 0.0f));
}

GameObject* BuildVein(engine::World& w, engine::Transform& root, const VeinLayout& layout,
                      std::string name, bool ending) {
    GameObject* vein = art::Node(w, &root, std::move(name), layout.position);
    vein->tag = "MineSet";
    vein->layer = MineSet::kMineLayer;
    const Vec3 size(kVeinFootprint, kVeinHeight, kVeinFootprint);
    // Half the height up, so the box spans y 0 to 2.4 when the vein's origin is on the floor.
    const Vec3 center(0.0f, kVeinHeight * 0.5f, 0.0f);
    auto* col = vein->AddComponent<engine::BoxCollider>();
    col->size = size;
    col->center = center;
    auto* obstacle = vein->AddComponent<engine::NavMeshObstacle>();
    obstacle->size = size;
    obstacle->center = center;
    auto* set = vein->AddComponent<MineSet>();
    // For the ending vein the layout supplies the position alone: its tier, bone cover and item
    // are ignored here, though the parser still checks them.
    set->Tier = ending ? kEndingTier : layout.tier;
    set->IsBoneCover = !ending && layout.isBoneCover;
    set->IsEndingSet = ending;

    // Each block is one block height above the last and a quarter turn further: 0, 90, 180, 270,
    // then 0 and 90 again.
    for (int i = 0; i < kBlocksPerVein; ++i) {
        GameObject* block =
            art::Node(w, &vein->transform(), "Mine" + std::to_string(i),
                      Vec3(0.0f, art::kOreBlockHeight * static_cast<float>(i), 0.0f),
                      engine::Euler(0.0f, 90.0f * static_cast<float>(i % 4), 0.0f));
        art::Show(block, BlockMesh(), UnsetBlockMaterial(), i == 0);
        block->AddComponent<Mine>();
    }
    // Child 5 is the top block only while the blocks are the vein's first children. The item hangs
    // under that block, so it does not shift the numbering.
    if (!ending) AddFreeItem(w, *vein->transform().GetChild(kBlocksPerVein - 1), layout.item);
    return vein;
}

}  // namespace

std::string TemplateName(int stage) {
    char name[16];
    std::snprintf(name, sizeof name, "Stage%02d", stage);
    return name;
}

std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    names.reserve(kStageCount);
    for (int s = 0; s < kStageCount; ++s)
        names.push_back(TemplateName(s));
    return names;
}

GameObject* BuildStage(engine::World& w, const StageLayout& layout, const std::string& name) {
    GameObject* root = w.CreateGameObject(name);
    root->AddComponent<MineActiveManager>();
    engine::Transform& rt = root->transform();

    // Entry i is the top block of vein i, the numbering that a bone's covers use. The ending vein
    // is built outside the loop and has no entry.
    std::vector<engine::Transform*> tops;
    for (std::size_t i = 0; i < layout.veins.size(); ++i) {
        GameObject* vein = BuildVein(w, rt, layout.veins[i], "MineSet" + std::to_string(i), false);
        tops.push_back(vein->transform().GetChild(kBlocksPerVein - 1));
    }
    BuildVein(w, rt, layout.ending, "EndingSet", true);

    for (const BoneLayout& b : layout.bones) {
        // The remainder keeps the number within the twenty stages: a layout with stage 23 gets the
        // bones of stage 3.
        GameObject* go = art::BuildBone(w, layout.stage % kStageCount, b.index, &rt);
        // This sets a world position, while the veins are placed relative to the root. The two
        // agree because the root is at the origin during building.
        go->transform().SetPosition(b.position);
        auto* bone = go->AddComponent<Bone>();
        bone->Index = b.index;
        for (int cover : b.covers) {
            // The parser already limits these numbers, but a layout put together in code can
            // arrive here without passing through it.
            if (cover >= 0 && cover < static_cast<int>(tops.size()))
                bone->_coverMines.emplace_back(
                    &tops[static_cast<std::size_t>(cover)]->gameObject());
        }
    }
    return root;
}

std::string CheckLayouts() {
    for (int s = 0; s < kStageCount; ++s) {
        std::string error;
        // Stops at the first unreadable file, unlike the registration below, which goes on to the
        // remaining stages.
        if (!ReadStageLayoutFile(StageLayoutPath(s), error)) return error;
    }
    return "";
}

bool RegisterStageTemplates(engine::World& world) {
    bool all = true;
    for (int s = 0; s < kStageCount; ++s) {
        auto layout = LoadStageLayout(s);
        if (!layout) {
            all = false;
            continue;
        }
        const std::string name = TemplateName(s);
        // The closure takes over the layout and copies the name, since both locals end with this
        // pass of the loop while the template is used later.
        world.RegisterTemplate(name, [layout = std::move(*layout), name](engine::World& w) {
            return BuildStage(w, layout, name);
        });
    }
    return all;
}

}  // namespace StageTemplates
