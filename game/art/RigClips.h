// Animator states from the rig's pose functions: each ClipArt becomes an animation clip
// whose pose function writes the rig's pose into the animator's blended pose.
#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "game/art/Poses.h"

namespace art {

engine::AnimationClip MakeClip(const ClipArt& clip, float phase = 0.0f);
// Adds one state per clip, named as the clip's state.
void AddRigStates(engine::Animator& animator, const std::vector<ClipArt>& clips,
                  float phase = 0.0f);

}  // namespace art
