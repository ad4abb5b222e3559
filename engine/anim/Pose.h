// The bone targets one clip asks for at one moment: local position, rotation and scale of
// some transforms of the rig, each channel optional. A clip's pose function fills a Pose;
// the animator blends the poses of a cross-fade and writes the result to the transforms.
// A Pose holds raw transform pointers and lives only inside one animator update.
#pragma once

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
    void SetLocalPosition(Transform& bone, Vec3 position);
    void SetLocalRotation(Transform& bone, Quat rotation);
    void SetLocalScale(Transform& bone, Vec3 scale);

    // The entry of `bone`, or nullptr when this pose sets nothing on it.
    const Channel* Find(const Transform& bone) const;
    const std::vector<Channel>& channels() const { return channels_; }
    bool empty() const { return channels_.empty(); }
    void Clear() { channels_.clear(); }

    // Writes every set channel to its transform at full weight.
    void Apply() const;

private:
    Channel& Entry(Transform& bone);

    std::vector<Channel> channels_;
};

}  // namespace engine
