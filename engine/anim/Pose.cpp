#include "engine/anim/Pose.h"

#include "engine/core/Transform.h"

namespace engine {

Pose::Channel& Pose::Entry(Transform& bone) {
    for (Channel& c : channels_) {
        if (c.bone == &bone) return c;
    }
    channels_.push_back(Channel{});
    channels_.back().bone = &bone;
    return channels_.back();
}

void Pose::SetLocalPosition(Transform& bone, Vec3 position) {
    Channel& c = Entry(bone);
    c.hasPosition = true;
    c.position = position;
}

void Pose::SetLocalRotation(Transform& bone, Quat rotation) {
    Channel& c = Entry(bone);
    c.hasRotation = true;
    c.rotation = rotation;
}

void Pose::SetLocalScale(Transform& bone, Vec3 scale) {
    Channel& c = Entry(bone);
    c.hasScale = true;
    c.scale = scale;
}

const Pose::Channel* Pose::Find(const Transform& bone) const {
    for (const Channel& c : channels_) {
        if (c.bone == &bone) return &c;
    }
    return nullptr;
}

void Pose::Apply() const {
    for (const Channel& c : channels_) {
        if (c.hasPosition) c.bone->SetLocalPosition(c.position);
        if (c.hasRotation) c.bone->SetLocalRotation(c.rotation);
        if (c.hasScale) c.bone->SetLocalScale(c.scale);
    }
}

}  // namespace engine
