// The player's miner and the AI miner, built on the humanoid rig (game/art/Rig.h).
//
// The avatar's root holds: 0 Model, 1 Hips (rig root), 2 the full-bag label, 3 the power
// aura, 4 the speed aura. Its right hand holds the six pickaxes (0..5, only the first
// shown), the swing trail (6) and the power and speed effects (7, 8); the hat holder holds
// the six hats (only the first shown); each foot's child 1 is a skate (hidden). Effects,
// auras, the trail and the label start hidden. Bones carry their meshes; no components
// other than meshes and renderers are added.
#pragma once

#include "engine/core/World.h"

namespace art {

engine::GameObject* BuildMiner(engine::World& world, engine::Transform* parent = nullptr);

// The AI miner: a miner in green with a helmet lamp and one iron pickaxe. Its right hand
// holds the pickaxe (0) and the swing trail (1), at kAIMinerTrailIndex from the root.
inline constexpr const char* kAIMinerTrailIndex = "1/2/0/0/2/0/0/0/1";
engine::GameObject* BuildAIMiner(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace art
