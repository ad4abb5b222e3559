// The bone targets one clip asks for at one moment: local position, rotation and scale of
// some transforms of the rig, each channel optional. A clip's pose function fills a Pose;
// the animator blends the poses of a cross-fade and writes the result to the transforms.
// A Pose holds raw transform pointers and lives only inside one animator update.
//
// A pose filled again after Clear() in the same bone order as before finds each bone's
// entry at once; another order costs a search per new bone.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Transform;

class Pose {
public:
    struct Channel {
        Transform* bone = nullptr;
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    // Setting a channel twice keeps the last value.
    void SetLocalPosition(Transform& bone, Vec3 position) {
        Channel& c = Entry(bone);
        c.hasPosition = true;
        c.position = position;
    }
    void SetLocalRotation(Transform& bone, Quat rotation) {
        Channel& c = Entry(bone);
        c.hasRotation = true;
        c.rotation = rotation;
    }
    void SetLocalScale(Transform& bone, Vec3 scale) {
        Channel& c = Entry(bone);
        c.hasScale = true;
        c.scale = scale;
    }

    // The entry of `bone`, or nullptr when this pose sets nothing on it.
    const Channel* Find(const Transform& bone) const;
    // The entries in the order their bones were first set.
    std::span<const Channel> channels() const { return {channels_.data(), size_}; }
    bool empty() const { return size_ == 0; }
    void Clear() {
        // An empty fill wrote nothing, so the fill before it is still the guess.
        if (size_ > 0) known_ = size_;
        size_ = 0;
        inOrder_ = true;
    }

    // Writes every set channel to its transform at full weight.
    void Apply() const;

private:
    // A fresh entry when `bone` is the one the last fill set next (the common case, kept
    // inline), otherwise EntryOutOfOrder.
    Channel& Entry(Transform& bone) {
        if (inOrder_ && size_ < known_ && channels_[size_].bone == &bone) {
            Channel& c = channels_[size_++];
            c = Channel{};
            c.bone = &bone;
            return c;
        }
        return EntryOutOfOrder(bone);
    }
    Channel& EntryOutOfOrder(Transform& bone);

    // Entries [0, size_) are this fill's. Entries [0, known_) were the last fill's, one per
    // bone, and are the guess of what comes next: while inOrder_ this fill has set exactly
    // the first size_ of them, so entry size_ (below known_) holds a bone not set yet.
    std::vector<Channel> channels_;
    std::size_t size_ = 0;
    std::size_t known_ = 0;
    bool inOrder_ = true;
};

}  // namespace engine
