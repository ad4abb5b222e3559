// Pose functions of the humanoid rig (game/art/Rig.h): plain functions of a normalized clip
// time (0..1 over one clip; a looping clip repeats, so t and t + 1 give the same pose) and a
// phase offset (fraction of a cycle, to keep several figures out of step). They write
// absolute local targets for named bones into a PoseTarget, so an animator can blend them;
// ApplyPose writes them straight onto the transforms. Bones a figure lacks are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Pose.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace art {

// The bones a pose function moves, found by path under one figure's root. Resolve looks
// them up again only when given another root or when the root's subtree changed (see
// Transform::subtreeVersion), so a figure posed every frame pays for the paths once.
class RigBones {
public:
    enum Bone {
        kHips,
        kLeftUpperLeg,
        kLeftLowerLeg,
        kRightUpperLeg,
        kRightLowerLeg,
        kSpine,
        kChest,
        kHead,
        kLeftUpperArm,
        kLeftLowerArm,
        kRightUpperArm,
        kRightLowerArm,
        kCount
    };
    void Resolve(engine::Transform& root);
    // Null where the figure lacks that bone.
    engine::Transform* operator[](Bone bone) const { return bones_[bone]; }
    // engine::Euler(degrees), remembered per bone: many bones hold one angle for a whole
    // clip. The same bits in give the same bits out.
    engine::Quat Rotation(Bone bone, engine::Vec3 degrees);

private:
    struct Turn {
        std::array<std::uint32_t, 3> degrees{};
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool known = false;
    };
    const engine::Transform* root_ = nullptr;
    std::uint64_t version_ = 0;
    std::array<engine::Transform*, kCount> bones_{};
    std::array<Turn, kCount> turns_{};
};

class PoseTarget {
public:
    virtual ~PoseTarget() = default;
    virtual void SetLocalPosition(engine::Transform& bone, engine::Vec3 position) = 0;
    virtual void SetLocalRotation(engine::Transform& bone, engine::Quat rotation) = 0;
    // Bones kept from one call to the next (owned by the caller); null: each call looks
    // its bones up afresh.
    RigBones* bones = nullptr;
    // When set, the targets go straight into this pose instead of through the calls above.
    engine::Pose* pose = nullptr;
};

using RigPose = void (*)(engine::Transform& root, float normalizedTime, float phase,
                         PoseTarget& out);

// Writes the pose at `normalizedTime` directly onto the rig under `root`.
void ApplyPose(RigPose pose, engine::Transform& root, float normalizedTime, float phase = 0.0f);

// Miner and AI miner (the same rig).
void MinerIdle(engine::Transform& root, float t, float phase, PoseTarget& out);
void MinerWalk(engine::Transform& root, float t, float phase, PoseTarget& out);
void MinerSkate(engine::Transform& root, float t, float phase, PoseTarget& out);
// One overhead swing; the pickaxe strikes at kAttackHitTime.
void MinerAttack(engine::Transform& root, float t, float phase, PoseTarget& out);
inline constexpr float kAttackHitTime = 0.6f;

// Customers.
void CustomerWalk(engine::Transform& root, float t, float phase, PoseTarget& out);
// Hand to chin, head bowed toward the gem, and back to rest at the end (does not loop).
void CustomerLook(engine::Transform& root, float t, float phase, PoseTarget& out);

// The suggested clip of each animator state: its length in seconds, whether it loops, its
// pose and the one event it raises (empty name: none) at `eventTime` seconds.
struct ClipArt {
    const char* state;
    float length;
    bool loop;
    RigPose pose;
    float eventTime;
    const char* eventName;
};
// "Idle", "Walk", "Skate", "Attack" (raises "PopMines").
const std::vector<ClipArt>& MinerClips();
// "Idle", "Walk", "Attack" (raises "PopMines").
const std::vector<ClipArt>& AIMinerClips();
// "Walk", "Look" (raises "Go" when it ends).
const std::vector<ClipArt>& CustomerClips();

}  // namespace art
