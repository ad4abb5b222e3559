// The miner's gear: six pickaxes and six hats (the shop catalogs, in catalog order), the
// skate, the swing trail, the power and speed effects on the pickaxe, the two auras and
// the full-bag label. Each pickaxe and hat is one vertex-coloured mesh, so one renderer
// outlines it. Pickaxes sit in the hand's space, handle along +z; hats sit on the holder,
// y = 0 on top of the head.
#pragma once

#include <memory>

#include "engine/core/World.h"
#include "game/art/ArtKit.h"

namespace art {

inline constexpr int kPickaxeCount = 6;
inline constexpr int kHatCount = 6;

// Index 0..5: wood, stone, iron, gold, diamond, magma. Out of range: the wooden one.
std::shared_ptr<engine::Mesh> PickaxeMesh(int index);
// Index 0..5: hard hat, cowboy hat, wizard hat, crown, cap, horned helmet.
std::shared_ptr<engine::Mesh> HatMesh(int index);
std::shared_ptr<engine::Mesh> SkateMesh();
// A flat arc swept by the pickaxe head, in the hand's space.
std::shared_ptr<engine::Mesh> SwingTrailMesh();

// Objects under `parent`, each built inactive (the game switches them on).
engine::GameObject* BuildSwingTrail(engine::World& w, engine::Transform& parent);
engine::GameObject* BuildPickaxeEffect(engine::World& w, engine::Transform& parent, bool power);
engine::GameObject* BuildAura(engine::World& w, engine::Transform& parent, bool power);
engine::GameObject* BuildFullBagLabel(engine::World& w, engine::Transform& parent);

}  // namespace art
