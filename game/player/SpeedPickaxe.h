// The free speed pickaxe: the attack animation 1.6 times as fast for 30 s, given
// when it reaches the avatar.
#pragma once

#include "game/player/FreeItem.h"

class SpeedPickaxe : public FreeItem {
public:
    // Hides the item's child 2 and flies to the avatar.
    void ActiveItem() override;
};
