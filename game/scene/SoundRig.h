// The sound manager's object as the game scene holds it: "AudioManager" with the
// AudioManager component and thirteen children, one audio source per cue in the order of
// SoundCue, each with its synthesised clip, its volume and its loop setting.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace SoundRig {

// Builds the tree under `parent` (or at the root); its hooks run once it is complete.
engine::GameObject* Build(engine::World& world, engine::Transform* parent = nullptr);

// The volume the scene gives the source of `cue`, in [0, 1].
float Volume(int cue);

}  // namespace SoundRig
