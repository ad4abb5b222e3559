// One animation of a rig: its length, whether it loops, a pose function that tells the
// look at a moment of the clip, and named events at clip times.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Pose;

// Called with the animator's object, the position in the clip (0 = start, 1 = end) and the
// pose to fill. It must only set targets on `pose`, never move transforms itself, so that
// cross-fades can blend it. Empty: the clip poses nothing (events only).
using PoseFn = std::function<void(GameObject& root, float normalizedTime, Pose& pose)>;

struct AnimationEvent {
    float time = 0.0f;  // seconds from the clip's start, 0..length
    std::string name;   // sent to OnAnimationEvent of the object's components
};

struct AnimationClip {
    float length = 1.0f;  // seconds at speed 1; must be > 0
    bool loop = true;     // a clip that does not loop holds its last pose
    PoseFn pose;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
