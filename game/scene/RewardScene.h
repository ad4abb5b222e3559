// The scene data of the rewarded boosts: the three reward pick-up templates (one per timed
// boost, in RVType order) and the speed-up offer's popup on the game canvas.
#pragma once

#include "engine/core/GameObject.h"

class AddSpeed;
class ResourceManager;

namespace RewardScene {

// Template names of the pick-ups of Sell, PickaxeSize and BagSize.
inline constexpr const char* kRewardObjects[] = {"RewardSell", "RewardPickaxe", "RewardBag"};
// Scale a pick-up starts from; it grows to 1 while it jumps into place.
inline constexpr float kPickupStartScale = 0.3f;

// Registers the pick-up templates (again: replaced by the same).
void RegisterTemplates(engine::World& world);
// Entries 0..2 of ResourceManager::RewardObjects.
void FillRewardObjects(ResourceManager& res);

// The offer popup under the canvas root, drawn over the other popups and under the touch
// blocker and the loading panel, hidden; its `pop` lists the canvas's other popups.
AddSpeed* BuildAddSpeedPopup(engine::GameObject& canvas);

}  // namespace RewardScene
