// Gives the main camera (Camera::main() of this world) the view of the live virtual camera:
// the taking-part VirtualCamera of highest priority, the latest to begin taking part on a
// tie. When the live camera changes the main camera blends from where it is to the new view
// over `defaultBlend` seconds of game time (or the new camera's blendInTime), easing in and out
// (position by lerp, rotation by shortest slerp, field of view by lerp); the blend's target keeps
// moving with the new camera. A change during a blend starts a new blend from the blended view. The
// first camera to go live (and any after a time with none) is cut to at once. With no camera taking
// part the main camera stays where it is.
//
// Who runs it: the service applies itself in Phase::Camera, after every LateUpdate-driven
// and tweened movement and every destroy of the frame, and before Phase::Render draws it.
// Apply() works at most once per frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraRig : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::CameraRig;

    explicit CameraRig(World& world) : world_(world) {}

    float defaultBlend = 0.8f;  // seconds; 0 or less cuts

    void OnPhase(Phase phase) override;
    // Updates every taking-part virtual camera's pose, picks the live one and moves the
    // main camera. Later calls in the same frame do nothing.
    void Apply();

    // The camera shown (or blended to) after the last Apply; nullptr when none.
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }

    // Called by VirtualCamera as it begins and stops taking part.
    void Register(VirtualCamera* camera);
    void Unregister(VirtualCamera* camera);

private:
    struct View {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 60.0f;
    };

    VirtualCamera* PickLive() const;
    Camera* MainCamera() const;

    World& world_;
    std::vector<Ref<VirtualCamera>> cameras_;
    Ref<VirtualCamera> live_;
    bool hadLive_ = false;  // a camera was live at the last Apply (it may be gone since)
    bool blending_ = false;
    View blendFrom_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    unsigned long long activations_ = 0;
    long long appliedFrame_ = -1;
};

}  // namespace engine
