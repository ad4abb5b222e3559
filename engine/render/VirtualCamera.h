// A view the CameraRig can give to the main camera: a pose (its own object's transform), a
// field of view and a priority. It takes part while it is enabled on an active object, so
// views are switched by switching their objects on and off. Among those taking part the
// rig shows the one of highest priority; on a tie, the one that began taking part last.
//
// With a follow target, the rig puts this object at the target's position plus
// `followOffset` every frame, the offset read in world axes or in the target's own axes
// (its rotation, not its scale). With a look-at target it turns this object's +z toward
// the target's position; otherwise it keeps its own rotation. Targets are weak: a
// destroyed target reads as none and the camera stays where it last was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera : public Component {
public:
    enum class OffsetSpace { World, Target };

    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    Vec3 followOffset{0.0f};
    OffsetSpace offsetSpace = OffsetSpace::World;
    // Seconds the rig takes to blend to this camera when it goes live; below 0 the rig's
    // defaultBlend, 0 a cut.
    float blendInTime = -1.0f;

    void SetFollow(Transform* target);
    Transform* follow() const;
    void SetLookAt(Transform* target);
    Transform* lookAt() const;

    // Moves this object to its follow target and turns it to its look-at target, as the
    // rig does each frame before reading the pose.
    void UpdatePose();

    // The order in which cameras began taking part; later is larger. 0 while not.
    unsigned long long activationOrder() const { return activationOrder_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;

    Ref<GameObject> follow_;
    Ref<GameObject> lookAt_;
    unsigned long long activationOrder_ = 0;
};

}  // namespace engine
