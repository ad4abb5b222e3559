// The free power pickaxe: ten times the swing damage for 30 s, given
// when it reaches the avatar.
#pragma once

#include "game/player/FreeItem.h"

class PowerPickaxe : public FreeItem {
public:
    // Hides the item's child 2 and flies to the avatar.
    void ActiveItem() override;
};
