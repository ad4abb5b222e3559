/*
 * Wraps the pose function of a ClipArt in an animation clip, so that the animator can call it with
 * a figure and a time and get the bones' local positions and rotations written into its own pose.
 */
#include "game/art/RigClips.h"

#include "engine/anim/Pose.h"
#include "engine/core/GameObject.h"

namespace art {

namespace {

// Hands the rig pose's targets to the animator's pose.
class AnimatorPoseTarget : public PoseTarget {
public:
    explicit AnimatorPoseTarget(engine::Pose& pose) : pose_(pose) {}
    void SetLocalPosition(engine::Transform& bone, engine::Vec3 position) override {
        pose_.SetLocalPosition(bone, position);
    }
    void SetLocalRotation(engine::Transform& bone, engine::Quat rotation) override {
        pose_.SetLocalRotation(bone, rotation);
    }

private:
    engine::Pose& pose_;
};

}  // namespace

engine::AnimationClip MakeClip(const ClipArt& clip, float phase) {
    engine::AnimationClip out;
    out.length = clip.length;
    out.loop = clip.loop;
    // Copied into the closure below, which is called long after the ClipArt reference has served
    // its purpose.
    const RigPose pose = clip.pose;
    // Each clip keeps the bones it found on the figure it last posed.
    out.pose = [pose, phase, bones = RigBones{}](engine::GameObject& root, float t,
                                                 engine::Pose& into) mutable {
        AnimatorPoseTarget target(into);
        target.bones = &bones;
        target.pose = &into;
        pose(root.transform(), t, phase, target);
    };
    // A null or empty event name gives a clip without events; the null test has to come before the
    // dereference.
    if (clip.eventName && *clip.eventName) out.events.push_back({clip.eventTime, clip.eventName});
    return out;
}

void AddRigStates(engine::Animator& animator, const std::vector<ClipArt>& clips, float phase) {
    for (const ClipArt& clip : clips)
        animator.AddState(clip.state, MakeClip(clip, phase));
}

}  // namespace art
