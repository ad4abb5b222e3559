// The humanoid rig shared by the miner, the AI miner and the customers. Every bone is a
// named object whose rest rotation is the identity, so a pose is a set of local rotations
// (and a hip offset). Children are in a fixed order that the game reads by index:
//
//   figure
//   ├─ 0 Model                      (outline holder; empty)
//   └─ 1 Hips                       rig root, kHipHeight above the feet
//      ├─ 0 LeftUpperLeg ─ 0 LeftLowerLeg ─ 0 LeftFoot ─┬─ 0 LeftShoe
//      │                                                 └─ 1 LeftSkate
//      ├─ 1 RightUpperLeg ─ … ─ 0 RightFoot ─ (0 RightShoe, 1 RightSkate)
//      └─ 2 Spine (the bag point) ─ 0 Chest ─ 0 UpperChest
//            ├─ 0 LeftShoulder ─ 0 LeftUpperArm ─ 0 LeftLowerArm ─ 0 LeftHand
//            ├─ 1 Neck ─ 0 Head ─ 0 HatHolder ─ hats 0…m−1
//            └─ 2 RightShoulder ─ 0 RightUpperArm ─ 0 RightLowerArm ─ 0 RightHand
//                  └─ pickaxes 0…n−1, then the swing trail, then the effect slots
#pragma once

namespace art::rig {

inline constexpr float kHipHeight = 0.55f;

// Paths by name from the figure's root, for Transform::Find.
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kLeftUpperLeg = "Hips/LeftUpperLeg";
inline constexpr const char* kLeftLowerLeg = "Hips/LeftUpperLeg/LeftLowerLeg";
inline constexpr const char* kLeftFoot = "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot";
inline constexpr const char* kRightUpperLeg = "Hips/RightUpperLeg";
inline constexpr const char* kRightLowerLeg = "Hips/RightUpperLeg/RightLowerLeg";
inline constexpr const char* kRightFoot = "Hips/RightUpperLeg/RightLowerLeg/RightFoot";
inline constexpr const char* kSpine = "Hips/Spine";
inline constexpr const char* kChest = "Hips/Spine/Chest";
inline constexpr const char* kUpperChest = "Hips/Spine/Chest/UpperChest";
inline constexpr const char* kNeck = "Hips/Spine/Chest/UpperChest/Neck";
inline constexpr const char* kHead = "Hips/Spine/Chest/UpperChest/Neck/Head";
inline constexpr const char* kHatHolder = "Hips/Spine/Chest/UpperChest/Neck/Head/HatHolder";
inline constexpr const char* kLeftUpperArm =
    "Hips/Spine/Chest/UpperChest/LeftShoulder/LeftUpperArm";
inline constexpr const char* kLeftLowerArm =
    "Hips/Spine/Chest/UpperChest/LeftShoulder/LeftUpperArm/LeftLowerArm";
inline constexpr const char* kRightUpperArm =
    "Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm";
inline constexpr const char* kRightLowerArm =
    "Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightLowerArm";
inline constexpr const char* kRightHand =
    "Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightLowerArm/RightHand";

// The same places by child index, as the avatar reads them.
inline constexpr const char* kModelIndex = "0";
inline constexpr const char* kRigRootIndex = "1";
inline constexpr const char* kBagIndex = "1/2";
inline constexpr const char* kHandIndex = "1/2/0/0/2/0/0/0";
inline constexpr const char* kHatHolderIndex = "1/2/0/0/1/0/0";
inline constexpr const char* kLeftSkateIndex = "1/0/0/0/1";
inline constexpr const char* kRightSkateIndex = "1/1/0/0/1";

}  // namespace art::rig
