/*
 * Poses a camera object from weak references to its targets, and enters or leaves the world's
 * CameraRig as the component is enabled or disabled. Targets are held as game objects, and their
 * transforms are looked up at each use.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/CameraRig.h"

namespace engine {

void VirtualCamera::SetFollow(Transform* target) {
    follow_ = target ? Ref<GameObject>(&target->gameObject()) : Ref<GameObject>();
}

Transform* VirtualCamera::follow() const {
    GameObject* g = follow_.get();
    return g ? &g->transform() : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) {
    lookAt_ = target ? Ref<GameObject>(&target->gameObject()) : Ref<GameObject>();
}

Transform* VirtualCamera::lookAt() const {
    GameObject* g = lookAt_.get();
    return g ? &g->transform() : nullptr;
}

void VirtualCamera::UpdatePose() {
    Transform& self = transform();
    if (const Transform* target = follow()) {
        const Vec3 offset =
            offsetSpace == OffsetSpace::Target ? target->rotation() * followOffset : followOffset;
        self.SetPosition(target->position() + offset);
    }
    if (const Transform* target = lookAt()) {
        // Measured after the move above, so the camera aims from its new position.
        const Vec3 toward = target->position() - self.position();
        // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
        if (glm::dot(toward, toward) > 1e-12f) self.SetRotation(LookRotation(toward));
    }
}

void VirtualCamera::OnEnable() {
    world().Get<CameraRig>().Register(this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = world().Find<CameraRig>()) rig->Unregister(this);
    activationOrder_ = 0;
}

}  // namespace engine
