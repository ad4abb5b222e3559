// The fixed scenery of the game scene, in world units with +z from the start line (z = 0)
// into the stage:
//   - "BackGround", the BackGroundManager's object, with its children in this order:
//     0 decorations (conveyor by the selling point, magma falls beside the ending area),
//     1 the base area before the start line (z −16 to 0) with the zones,
//     2 the main floor (from z 0 to the floor length once sized), 3 the end bridge,
//     4 the walk bridge of the clear walk (z −36 to −16, off), 5 the ending area floor
//     (z 30 to 46), 6 and 7 the water surfaces, 8 the manager set and 9 its revenue zone
//     (both off until opened).
//   - On the base area, everything of the sell side at x < 0 (sell zone with the selling
//     point, the first money spot and the pile start; upgrade zone) and of the shops and
//     the gem side at x > 0; the walkway runs along x = 0 from z −15 to the start line.
// The end bridge's deck reaches from 14.5 units before its origin to 2 units past it: at
// floor length + 16 it leaves a 1.5-unit gap after the floor, at + 14 it overlaps the
// floor and always rests on the ending area. Floors, the end bridge and the base area are
// navigation sources; the walk bridge is not, since the avatar crosses it with its agent
// off and it must not stay walkable once hidden.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace Scenery {

inline constexpr float kBaseMinX = -16.0f, kBaseMaxX = 16.0f;
inline constexpr float kBaseMinZ = -16.0f;
inline constexpr float kEndFloorMinZ = 30.0f, kEndFloorMaxZ = 46.0f, kEndFloorHalfX = 8.0f;
inline constexpr float kMoveBridgeMinZ = -36.0f;
inline constexpr float kBridgeNear = -14.5f, kBridgeFar = 2.0f, kBridgeWidth = 3.0f;
inline constexpr float kWalkwayZ = -15.0f;
// How far the miner's trigger volume reaches out from its centre at waist height (its
// radius), and how far onto a zone's pad the miner's centre must be for the zone to take
// it.
inline constexpr float kAvatarReach = 0.95f;
inline constexpr float kOnPadDepth = 0.2f;

struct Objects {
    engine::GameObject* background = nullptr;  // carries BackGroundManager
    engine::GameObject* baseArea = nullptr;
    engine::GameObject* sellZone = nullptr;
    engine::GameObject* upgradeZone = nullptr;
    engine::GameObject* pickaxeShop = nullptr;
    engine::GameObject* hatShop = nullptr;
    engine::GameObject* movingWalk = nullptr;
    // Markers on the sell side: where sold pieces land, the first money spot, the pile.
    engine::GameObject* sellPoint = nullptr;
    engine::GameObject* moneyPos = nullptr;
    engine::GameObject* moneyPile = nullptr;
    engine::GameObject* managerSet = nullptr;
    engine::GameObject* revenueZone = nullptr;
    // The scrolling surfaces the game manager animates.
    std::shared_ptr<engine::Material> convMat;
    std::shared_ptr<engine::Material> magmaMat;
    std::shared_ptr<engine::Material> movingWalkMat;
};

// Builds the scenery under `parent` (or at the root); its hooks run once it is complete.
Objects Build(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace Scenery
