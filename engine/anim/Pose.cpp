#include "engine/anim/Pose.h"

#include "engine/core/Transform.h"

namespace engine {

Pose::Channel& Pose::EntryOutOfOrder(Transform& bone) {
    for (std::size_t i = 0; i < size_; ++i) {
        if (channels_[i].bone == &bone) return channels_[i];
    }
    // A bone out of the last fill's order: the entries after this one may hold it again.
    inOrder_ = false;
    if (size_ == channels_.size()) channels_.emplace_back();
    Channel& c = channels_[size_++];
    c = Channel{};
    c.bone = &bone;
    return c;
}

const Pose::Channel* Pose::Find(const Transform& bone) const {
    for (std::size_t i = 0; i < size_; ++i) {
        if (channels_[i].bone == &bone) return &channels_[i];
    }
    return nullptr;
}

void Pose::Apply() const {
    for (const Channel& c : channels()) {
        if (c.hasPosition) c.bone->SetLocalPosition(c.position);
        if (c.hasRotation) c.bone->SetLocalRotation(c.rotation);
        if (c.hasScale) c.bone->SetLocalScale(c.scale);
    }
}

}  // namespace engine
