/*
 * Once per frame, refreshes the virtual cameras' poses, chooses the live one and writes its view
 * to the main camera. Registered cameras are held as Refs that can turn null, so readers check
 * them first. The change test, the start of a blend and the final write must keep their order,
 * because a blend starts from the pose the main camera still has from before.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {
float EaseInOut(float t) {
    return t * t * (3.0f - 2.0f * t);
}
// Blend time is summed from frame lengths; allow for their rounding.
constexpr float kBlendSlack = 1e-5f;
}  // namespace

void CameraRig::OnPhase(Phase phase) {
    if (phase == Phase::Camera) Apply();
}

void CameraRig::Register(VirtualCamera* camera) {
    // Registering again renews the order, which makes this camera win ties, without adding a
    // second entry.
    camera->activationOrder_ = ++activations_;
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
        cameras_.emplace_back(camera);
    }
}

void CameraRig::Unregister(VirtualCamera* camera) {
    // Sweeps out entries whose camera is gone as well.
    cameras_.erase(
        std::remove_if(cameras_.begin(), cameras_.end(),
                       [camera](const Ref<VirtualCamera>& r) { return !r || r.get() == camera; }),
        cameras_.end());
}

VirtualCamera* CameraRig::PickLive() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : cameras_) {
        VirtualCamera* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder_ > best->activationOrder_)) {
            best = c;
        }
    }
    return best;
}

Camera* CameraRig::MainCamera() const {
    return Camera::main(world_);
}

void CameraRig::Apply() {
    const long long frame = world_.routines().frame();
    if (frame == appliedFrame_) return;
    appliedFrame_ = frame;

    for (const Ref<VirtualCamera>& ref : cameras_) {
        if (VirtualCamera* c = ref.get(); c && c->isActiveAndEnabled()) c->UpdatePose();
    }
    VirtualCamera* best = PickLive();
    Camera* cam = MainCamera();
    // A destroyed live camera reads as null, the same as having no successor; hadLive_ still
    // reveals that change, so a running blend is stopped.
    if (best != live_.get() || (!best && hadLive_)) {
        // A negative blendInTime selects defaultBlend; zero is kept and cuts.
        const float duration = best && best->blendInTime >= 0.0f ? best->blendInTime : defaultBlend;
        if (best && hadLive_ && cam && duration > 0.0f) {
            blendFrom_ =
                View{cam->transform().position(), cam->transform().rotation(), cam->fieldOfView};
            blending_ = true;
            blendElapsed_ = 0.0f;
            blendDuration_ = duration;
        } else {
            blending_ = false;
        }
        live_ = best;
    }
    hadLive_ = best != nullptr;
    if (!best || !cam) return;

    const Transform& view = best->transform();
    Vec3 position = view.position();
    Quat rotation = view.rotation();
    float fov = best->fieldOfView;
    if (blending_) {
        // This frame's length counts even when the blend began just above.
        blendElapsed_ += Time::deltaTime;
        if (blendElapsed_ >= blendDuration_ - kBlendSlack) {
            blending_ = false;
        } else {
            // A quarter of the way gives 0.0625 * 2.5 = 0.156, half gives 0.5.
            const float w = EaseInOut(Clamp01(blendElapsed_ / blendDuration_));
            position = Lerp(blendFrom_.position, position, w);
            rotation = glm::slerp(blendFrom_.rotation, rotation, w);
            fov = Lerp(blendFrom_.fieldOfView, fov, w);
        }
    }
    cam->transform().SetPosition(position);
    cam->transform().SetRotation(rotation);
    cam->fieldOfView = fov;
}

}  // namespace engine
