// The free items that appear on the ground when a vein is mined out, and the pickaxe effects
// that two of them give the avatar.
#pragma once

#include <cstdint>

enum class FreeItemType : std::int32_t {
    PowerPickaxe = 0,  // ten times the damage of a swing for 30 s
    SpeedPickaxe = 1,  // faster swings for 30 s
    TNT = 2,           // blows up veins; no pickaxe effect
};
