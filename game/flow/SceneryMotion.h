// Endless scenery motions of the game manager, as routines on game time: a texture offset
// scrolling linearly forever, and a label bobbing between its height and another.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"

namespace SceneryMotion {

// Moves the "_MainTex" offset of `material` from where it is by `delta` every `seconds`.
// With `restart` each pass starts again from the first offset; without it the offset keeps
// going (the next pass starts where the last ended). Runs until stopped.
engine::Routine ScrollTexture(std::shared_ptr<engine::Material> material, engine::Vec2 delta,
                              float seconds, bool restart);

// Moves the local y of `target` to `toY` over `seconds` with out-sine easing, then back the
// same way, forever. Ends when the target is destroyed.
engine::Routine BobLocalY(engine::Ref<engine::GameObject> target, float toY, float seconds);

}  // namespace SceneryMotion
