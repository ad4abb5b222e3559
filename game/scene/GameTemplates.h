// The small templates of the game scene that belong to no stage and to neither the ore flow
// nor the money: the foot effect, the three pointing arrows and the particle effects.
// Registering again replaces them with the same.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace GameTemplates {

inline constexpr const char* kFootEffect = "FootEffect";
inline constexpr const char* kSellArrow = "SellArrow";
inline constexpr const char* kUpgradeArrow = "UpgradeArrow";
inline constexpr const char* kGuideArrow = "GuideArrow";

inline constexpr const char* kMinePopEffect = "MinePopEffect";
inline constexpr const char* kMoneyEffect = "MoneyEffect";
inline constexpr const char* kUpgradeEffect = "UpgradeEffect";
inline constexpr const char* kGemGetEffect = "GemGetEffect";
inline constexpr const char* kTNTEffect = "TNTEffect";
inline constexpr const char* kBoneGetEffect = "BoneGetEffect";
inline constexpr const char* kBoneCollectEffect = "BoneCollectEffect";

void Register(engine::World& world);

}  // namespace GameTemplates
