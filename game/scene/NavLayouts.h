// The walkable layouts a game makes, one after another in fresh game scenes: for each stage
// given, the layout the scene starts with (the end bridge apart from the floor) and the one
// after the end bridge has slid in. Leaving a stage makes the next stage's starting layout,
// so these are all of them. Used to bake the meshes of those layouts ahead, and to check
// that the baked ones are current.
//
// Needs the process state of a headless game (sound off, an SDK); overwrites the progress in
// the preference store.
#pragma once

#include <functional>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace NavLayouts {

// Every stage of the game.
std::vector<int> AllStages();
// One stage of each floor size: the walkable layout of a stage depends on its floor size only.
std::vector<int> StagesOfEachFloorSize();

// Calls `each` with the world's mesh right after each layout was built (`linked`: the end
// bridge has slid in).
void Walk(const std::vector<int>& stages,
          const std::function<void(int stage, bool linked, const engine::NavMesh& mesh)>& each);

}  // namespace NavLayouts
