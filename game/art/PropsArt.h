// Small props: the money bundle, pointing arrows, reward pick-ups, free items, fossil
// bones and their display cases. Each builder returns the root of a fresh object tree.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/art/ArtKit.h"

namespace art {

std::shared_ptr<engine::Mesh> MoneyBundleMesh();
engine::GameObject* BuildMoneyBundle(engine::World& world, engine::Transform* parent = nullptr);

// A fat arrow lying flat, pointing along +z, floating a little above the ground; built
// inactive ("SellArrow" green, "UpgradeArrow" blue, "GuideArrow" yellow).
enum class ArrowKind { Sell, Upgrade, Guide };
engine::GameObject* BuildArrow(engine::World& world, ArrowKind kind,
                               engine::Transform* parent = nullptr);

// Reward pick-ups by boost: 0 double sell price (coin sack), 1 big pickaxe, 2 endless bag.
engine::GameObject* BuildRewardPickup(engine::World& world, int boost,
                                      engine::Transform* parent = nullptr);

// Free items. Pickaxes: 0 model, 1 glow ring, 2 light beam (switched off when it flies).
// TNT: 0 fuse spark (hidden until lit), 1 the bundle of sticks.
engine::GameObject* BuildPowerPickaxeItem(engine::World& world,
                                          engine::Transform* parent = nullptr);
engine::GameObject* BuildSpeedPickaxeItem(engine::World& world,
                                          engine::Transform* parent = nullptr);
engine::GameObject* BuildTNTItem(engine::World& world, engine::Transform* parent = nullptr);

// Bone slots per case and the twenty cases (one per stage below twenty).
inline constexpr int kBonesPerCase = 3;
// A fossil lying in a stage is this much larger than in its case.
inline constexpr float kFossilStageScale = 1.8f;
inline constexpr int kBoneCaseCount = 20;
// The fossil piece `slot` (0 skull, 1 ribs, 2 tail) of the creature of case `caseIndex`.
std::shared_ptr<engine::Mesh> FossilMesh(int caseIndex, int slot);
// BoneMats: [0] an empty slot (dim sand), [1] a placed bone (bright, glowing).
std::vector<std::shared_ptr<engine::Material>> BoneMaterials();
// A bone lying in the ground: child 0 the fossil (its child 0 the camera target).
engine::GameObject* BuildBone(engine::World& world, int caseIndex, int slot,
                              engine::Transform* parent = nullptr);
// A case: children 0..2 the pieces (empty material), then the case itself.
engine::GameObject* BuildBoneCase(engine::World& world, int caseIndex,
                                  const std::vector<std::shared_ptr<engine::Material>>& boneMats,
                                  engine::Transform* parent = nullptr);
// All twenty cases in rows under "BoneCaseSet".
engine::GameObject* BuildBoneCaseSet(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace art
