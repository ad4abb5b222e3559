// The twenty stage gems, their display of twenty places and the collected-gem look.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/art/ArtKit.h"

namespace art {

inline constexpr int kGemShapeCount = 20;

// Shape `index` (wrapped into 0..19): each a closed faceted solid of its own cut, about
// 0.5 units across, standing on its point at y = 0.
std::shared_ptr<engine::Mesh> GemMesh(int index);
std::vector<std::shared_ptr<engine::Mesh>> GemMeshes();
// A collected gem on display: bright, glowing.
std::shared_ptr<engine::Material> CollectedGemMaterial();
// A place not yet won: dim, see-through.
std::shared_ptr<engine::Material> EmptyGemMaterial();

// The display: children "GemPlace0".."GemPlace19" in rows, each with child 0 the gem model
// (mesh of its index, empty material) on a pedestal (child 1).
engine::GameObject* BuildGemDisplay(engine::World& world, engine::Transform* parent = nullptr);
// The ending gem: one object with the gem's mesh, shown in the collected material.
engine::GameObject* BuildEndingGem(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace art
