// Ore veins: the block and piece meshes and the five colour schemes of seven levels
// (levels 0..5 are ores, level 6 the ending vein). A block and a piece of one level share
// the scheme's material for that level: the piece is all crystal.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/art/ArtKit.h"

namespace art {

inline constexpr int kOreSchemeCount = 5;
inline constexpr int kOreLevelCount = 7;
inline constexpr float kOreBlockHeight = 0.4f;  // blocks stack this far apart

// Clamped to the tables.
Vec4 OreColor(int scheme, int level);
// The rock of a scheme's blocks (clamped).
Vec4 OreStoneColor(int scheme);
// Materials [scheme][level]: rock with crystals of the level's colour (OreColor), drawn
// from a small atlas; higher levels glow a little more.
std::vector<std::vector<std::shared_ptr<engine::Material>>> OreMaterialSets();

// Where the crystal colour lies in a level material's texture.
Vec2 OreCrystalUv();

std::shared_ptr<engine::Mesh> OreBlockMesh();
std::shared_ptr<engine::Mesh> OrePieceMesh();

// A vein of six blocks "Mine0".."Mine5", bottom first, 0.4 apart, each showing the
// material of its level from `materials` (one scheme's seven).
engine::GameObject* BuildOreVein(engine::World& world, engine::Transform* parent,
                                 const std::vector<std::shared_ptr<engine::Material>>& materials,
                                 const std::array<int, 6>& levels);
engine::GameObject* BuildOrePiece(engine::World& world, engine::Transform* parent,
                                  std::shared_ptr<engine::Material> material);

}  // namespace art
