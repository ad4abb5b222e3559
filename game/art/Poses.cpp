/*
 * Turns a clip time and a phase into joint angles for the miners and customers. A pose function
 * makes a Poser, which resolves the figure's bones, then derives a few curves from the time and
 * sends absolute hip positions and bone rotations to the PoseTarget. If the target carries a
 * RigBones, the lookups and last angles survive between calls; otherwise they last for one call.
 * The clip tables at the end tie the functions to state names, lengths and events.
 */
#include "game/art/Poses.h"

#include <cmath>
#include <cstring>

#include "game/art/Rig.h"

namespace art {

namespace {

using engine::Transform;
using engine::Vec3;

constexpr float kTau = 6.28318530718f;

class DirectTarget : public PoseTarget {
public:
    void SetLocalPosition(Transform& bone, Vec3 p) override { bone.SetLocalPosition(p); }
    void SetLocalRotation(Transform& bone, engine::Quat r) override { bone.SetLocalRotation(r); }
};

using Bone = RigBones::Bone;
constexpr Bone kHips = RigBones::kHips;
constexpr Bone kLeftUpperLeg = RigBones::kLeftUpperLeg;
constexpr Bone kLeftLowerLeg = RigBones::kLeftLowerLeg;
constexpr Bone kRightUpperLeg = RigBones::kRightUpperLeg;
constexpr Bone kRightLowerLeg = RigBones::kRightLowerLeg;
constexpr Bone kSpine = RigBones::kSpine;
constexpr Bone kChest = RigBones::kChest;
constexpr Bone kHead = RigBones::kHead;
constexpr Bone kLeftUpperArm = RigBones::kLeftUpperArm;
constexpr Bone kLeftLowerArm = RigBones::kLeftLowerArm;
constexpr Bone kRightUpperArm = RigBones::kRightUpperArm;
constexpr Bone kRightLowerArm = RigBones::kRightLowerArm;

// The path of each bone under the figure's root, in the order of RigBones::Bone.
constexpr const char* kBonePaths[RigBones::kCount] = {
    rig::kHips,          rig::kLeftUpperLeg, rig::kLeftLowerLeg,  rig::kRightUpperLeg,
    rig::kRightLowerLeg, rig::kSpine,        rig::kChest,         rig::kHead,
    rig::kLeftUpperArm,  rig::kLeftLowerArm, rig::kRightUpperArm, rig::kRightLowerArm,
};

// Sets one bone's rotation from Euler degrees, if the figure has that bone.
class Poser {
public:
    Poser(Transform& root, PoseTarget& out) : out_(out), bones_(out.bones ? *out.bones : own_) {
        bones_.Resolve(root);
    }
    // bones_ may refer to this object's own_, so a copy would go on using the source's bones.
    Poser(const Poser&) = delete;
    Poser& operator=(const Poser&) = delete;
    // A pose set on the target takes precedence over its virtual call.
    void Rot(Bone bone, Vec3 euler) const {
        Transform* b = bones_[bone];
        if (!b) return;
        const engine::Quat rotation = bones_.Rotation(bone, euler);
        if (out_.pose)
            out_.pose->SetLocalRotation(*b, rotation);
        else
            out_.SetLocalRotation(*b, rotation);
    }
    // The offset is added to the resting hip height, so zero means rest and repeated calls do not
    // accumulate.
    void HipOffset(Vec3 offset) const {
        Transform* b = bones_[kHips];
        if (!b) return;
        const Vec3 position = Vec3(0, rig::kHipHeight, 0) + offset;
        if (out_.pose)
            out_.pose->SetLocalPosition(*b, position);
        else
            out_.SetLocalPosition(*b, position);
    }

private:
    PoseTarget& out_;
    RigBones own_;
    RigBones& bones_;
};

float Cycle(float t, float phase) {
    const float c = t + phase;
    return c - std::floor(c);
}

// Eases from 0 at a to 1 at b and is flat outside them; a quarter of the way gives about 0.156. a
// and b must differ, since their difference is the divisor.
float SmoothStep(float a, float b, float x) {
    const float t = engine::Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// The thighs swing in opposition, negative x being forward. At s = 1 and amplitude 32 the left
// thigh is at -32, the right at 32, the left knee at 25.6 and the right knee at 0. Amplitude 0
// still writes all four bones, which brings the legs back to rest after another pose.
void Legs(const Poser& p, float s, float amplitude) {
    p.Rot(kLeftUpperLeg, Vec3(-amplitude * s, 0, 0));
    p.Rot(kRightUpperLeg, Vec3(amplitude * s, 0, 0));
    // Knees bend most while the leg swings through.
    p.Rot(kLeftLowerLeg, Vec3(amplitude * 0.8f * std::max(0.0f, s), 0, 0));
    p.Rot(kRightLowerLeg, Vec3(amplitude * 0.8f * std::max(0.0f, -s), 0, 0));
}

}  // namespace

// Only the pointers are renewed for a new root: the remembered rotations depend on the angles
// alone and stay valid.
void RigBones::Resolve(Transform& root) {
    if (root_ == &root && version_ == root.subtreeVersion()) return;
    root_ = &root;
    version_ = root.subtreeVersion();
    for (int i = 0; i < kCount; ++i)
        bones_[static_cast<std::size_t>(i)] = root.Find(kBonePaths[i]);
}

// Compares raw float bits, so 0 and -0 count as different, which merely costs another conversion.
// The size check makes sure the copy covers exactly three floats.
engine::Quat RigBones::Rotation(Bone bone, Vec3 degrees) {
    std::array<std::uint32_t, 3> bits;
    static_assert(sizeof(bits) == sizeof(degrees));
    std::memcpy(bits.data(), &degrees, sizeof(bits));
    Turn& turn = turns_[bone];
    // Word by word: three compares, where the array's own comparison calls memcmp.
    if (!turn.known || turn.degrees[0] != bits[0] || turn.degrees[1] != bits[1] ||
        turn.degrees[2] != bits[2]) {
        turn.degrees = bits;
        turn.rotation = engine::Euler(degrees);
        turn.known = true;
    }
    return turn.rotation;
}

// A null pose leaves the figure untouched.
void ApplyPose(RigPose pose, Transform& root, float normalizedTime, float phase) {
    DirectTarget target;
    if (pose) pose(root, normalizedTime, phase, target);
}

void MinerIdle(Transform& root, float t, float phase, PoseTarget& out) {
    const Poser p(root, out);
    const float a = kTau * Cycle(t, phase);
    const float s = std::sin(a);
    p.HipOffset(Vec3(0, 0.012f * s, 0));
    Legs(p, 0.0f, 0.0f);
    p.Rot(kSpine, Vec3(2.0f * s, 0, 0));
    p.Rot(kChest, Vec3(1.5f * s, 0, 0));
    // The head pitches against the spine, and its sideways turn runs one radian ahead of the
    // breathing so the two do not move in step.
    p.Rot(kHead, Vec3(-2.0f * s, 6.0f * std::sin(a + 1.0f), 0));
    p.Rot(kLeftUpperArm, Vec3(4.0f * s, 0, -8.0f));
    p.Rot(kRightUpperArm, Vec3(-10.0f + 4.0f * s, 0, 8.0f));
    p.Rot(kLeftLowerArm, Vec3(-10.0f, 0, 0));
    p.Rot(kRightLowerArm, Vec3(-20.0f, 0, 0));
}

void MinerWalk(Transform& root, float t, float phase, PoseTarget& out) {
    const Poser p(root, out);
    const float a = kTau * Cycle(t, phase);
    const float s = std::sin(a);
    // The cosine of 2a runs twice per cycle, so the hips rise once for each step, between 0 and
    // 0.035.
    p.HipOffset(Vec3(0, 0.035f * (1.0f - std::cos(2.0f * a)) * 0.5f, 0));
    Legs(p, s, 32.0f);
    p.Rot(kSpine, Vec3(6.0f, 6.0f * s, 0));
    p.Rot(kChest, Vec3(0, 4.0f * s, 0));
    p.Rot(kHead, Vec3(-4.0f, -8.0f * s, 0));
    p.Rot(kLeftUpperArm, Vec3(30.0f * s, 0, -6.0f));
    p.Rot(kLeftLowerArm, Vec3(-20.0f - 10.0f * s, 0, 0));
    // The pickaxe hand swings less and keeps the tool forward.
    p.Rot(kRightUpperArm, Vec3(-15.0f - 15.0f * s, 0, 6.0f));
    p.Rot(kRightLowerArm, Vec3(-25.0f, 0, 0));
}

void MinerSkate(Transform& root, float t, float phase, PoseTarget& out) {
    const Poser p(root, out);
    const float a = kTau * Cycle(t, phase);
    const float s = std::sin(a);
    // Only the first half of the cycle kicks; in the second half push is 0 and the left leg keeps
    // its base angles.
    const float push = std::max(0.0f, s);
    p.HipOffset(Vec3(0, -0.05f + 0.015f * std::cos(a), 0));
    // Right foot rides, left foot kicks back once per cycle.
    p.Rot(kRightUpperLeg, Vec3(-25.0f, 0, 0));
    p.Rot(kRightLowerLeg, Vec3(35.0f, 0, 0));
    p.Rot(kLeftUpperLeg, Vec3(-10.0f + 40.0f * push, 0, -4.0f));
    p.Rot(kLeftLowerLeg, Vec3(25.0f - 15.0f * push, 0, 0));
    p.Rot(kSpine, Vec3(14.0f, 8.0f * s, 0));
    p.Rot(kHead, Vec3(-12.0f, -6.0f * s, 0));
    // Arms out for balance.
    p.Rot(kLeftUpperArm, Vec3(10.0f * s, 0, -35.0f - 8.0f * s));
    // Both arms take the same -8 * s, so they tip together like a beam: at s = 1 they are at -43
    // and 22.
    p.Rot(kRightUpperArm, Vec3(-20.0f, 0, 30.0f - 8.0f * s));
    p.Rot(kLeftLowerArm, Vec3(-15.0f, 0, 0));
    p.Rot(kRightLowerArm, Vec3(-30.0f, 0, 0));
}

// Two curves drive the swing: up peaks at 0.5 and is gone by kAttackHitTime, while strike grows
// over that same interval, holds until 0.65 and fades by 1. Both are 0 at either end, so the loop
// has no jump. kAttackHitTime must stay above 0.5, where SmoothStep would divide by zero, and no
// later than 0.65, or strike fades before it is full.
void MinerAttack(Transform& root, float t, float phase, PoseTarget& out) {
    const Poser p(root, out);
    const float c = Cycle(t, phase);
    // Raise slowly, strike fast, settle back to the starting pose.
    const float up = SmoothStep(0.0f, 0.5f, c) * (1.0f - SmoothStep(0.5f, kAttackHitTime, c));
    const float strike = SmoothStep(0.5f, kAttackHitTime, c) * (1.0f - SmoothStep(0.65f, 1.0f, c));
    // The arm goes from -20 at the start to -160 overhead at 0.5, 15 at the hit and back to -20.
    // Halfway down, at 0.55, both curves are 0.5 and it is at -72.5.
    const float arm = -20.0f - 140.0f * up + 35.0f * strike;
    p.HipOffset(Vec3(0, -0.04f * strike, 0));
    p.Rot(kLeftUpperLeg, Vec3(-15.0f, 0, -4.0f));
    p.Rot(kRightUpperLeg, Vec3(10.0f, 0, 4.0f));
    p.Rot(kLeftLowerLeg, Vec3(12.0f + 10.0f * strike, 0, 0));
    p.Rot(kRightLowerLeg, Vec3(5.0f, 0, 0));
    p.Rot(kSpine, Vec3(-10.0f * up + 18.0f * strike, -10.0f * up, 0));
    p.Rot(kChest, Vec3(-6.0f * up + 8.0f * strike, 0, 0));
    p.Rot(kHead, Vec3(6.0f * up - 4.0f * strike, 0, 0));
    p.Rot(kRightUpperArm, Vec3(arm, 0, 10.0f));
    p.Rot(kRightLowerArm, Vec3(-30.0f * up - 10.0f, 0, 0));
    p.Rot(kLeftUpperArm, Vec3(-30.0f * up + 10.0f * strike, 0, -15.0f));
    p.Rot(kLeftLowerArm, Vec3(-30.0f, 0, 0));
}

void CustomerWalk(Transform& root, float t, float phase, PoseTarget& out) {
    const Poser p(root, out);
    const float a = kTau * Cycle(t, phase);
    const float s = std::sin(a);
    p.HipOffset(Vec3(0, 0.03f * (1.0f - std::cos(2.0f * a)) * 0.5f, 0));
    Legs(p, s, 26.0f);
    p.Rot(kSpine, Vec3(2.0f, 5.0f * s, 0));
    p.Rot(kHead, Vec3(0, -5.0f * s, 3.0f * std::sin(2.0f * a)));
    p.Rot(kLeftUpperArm, Vec3(28.0f * s, 0, -5.0f));
    // Unlike the miner's tool hand, this arm swings as far as the left one, each against its own
    // leg.
    p.Rot(kRightUpperArm, Vec3(-28.0f * s, 0, 5.0f));
    p.Rot(kLeftLowerArm, Vec3(-15.0f, 0, 0));
    p.Rot(kRightLowerArm, Vec3(-15.0f, 0, 0));
}

void CustomerLook(Transform& root, float t, float /*phase*/, PoseTarget& out) {
    const Poser p(root, out);
    // Clamped rather than wrapped, so a time past the end holds the rest pose instead of starting
    // over.
    const float c = engine::Clamp01(t);
    // In for the first fifth, hold, out for the last fifth.
    const float e = SmoothStep(0.0f, 0.2f, c) * (1.0f - SmoothStep(0.8f, 1.0f, c));
    // Two nods per clip, faded by e so that they begin and end with the gesture.
    const float nod = std::sin(kTau * 2.0f * c) * e;
    p.HipOffset(Vec3(0));
    Legs(p, 0.0f, 0.0f);
    p.Rot(kSpine, Vec3(10.0f * e, 0, 0));
    p.Rot(kHead, Vec3(18.0f * e + 6.0f * nod, 10.0f * e, 0));
    p.Rot(kRightUpperArm, Vec3(-70.0f * e, 0, 15.0f * e));
    p.Rot(kRightLowerArm, Vec3(-100.0f * e, 0, 0));
    p.Rot(kLeftUpperArm, Vec3(-20.0f * e, 0, -10.0f * e));
    p.Rot(kLeftLowerArm, Vec3(-60.0f * e, 0, 0));
}

// Event times are in seconds, hence length times normalized hit time: 0.6 * 0.6 is 0.36 s. A
// changed length must be changed in both places, or PopMines drifts away from the strike.
const std::vector<ClipArt>& MinerClips() {
    static const std::vector<ClipArt> clips = {
        {"Idle", 2.0f, true, &MinerIdle, 0.0f, ""},
        {"Walk", 0.6f, true, &MinerWalk, 0.0f, ""},
        {"Skate", 1.0f, true, &MinerSkate, 0.0f, ""},
        {"Attack", 0.6f, true, &MinerAttack, 0.6f * kAttackHitTime, "PopMines"},
    };
    return clips;
}

// The longer Attack moves its event to 0.48 s.
const std::vector<ClipArt>& AIMinerClips() {
    static const std::vector<ClipArt> clips = {
        {"Idle", 2.0f, true, &MinerIdle, 0.0f, ""},
        {"Walk", 0.6f, true, &MinerWalk, 0.0f, ""},
        {"Attack", 0.8f, true, &MinerAttack, 0.8f * kAttackHitTime, "PopMines"},
    };
    return clips;
}

// Look raises Go at its full length, when the customer is back at rest.
const std::vector<ClipArt>& CustomerClips() {
    static const std::vector<ClipArt> clips = {
        {"Walk", 0.8f, true, &CustomerWalk, 0.0f, ""},
        {"Look", 2.5f, false, &CustomerLook, 2.5f, "Go"},
    };
    return clips;
}

}  // namespace art
