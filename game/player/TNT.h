// The free TNT charge: shows its fuse (child 0), rises to y = 1 while shaking and swelling to
// twice its size over 1.4 s, then hits every vein within 2 units with 9999 damage (as a
// hit that is not the avatar's), plays the blast and destroys itself.
#pragma once

#include "game/player/FreeItem.h"

class TNT : public FreeItem {
public:
    static constexpr float kBlastRadius = 2.0f;
    static constexpr int kBlastDamage = 9999;
    static constexpr float kFuseSeconds = 1.4f;

    void ActiveItem() override;
    // The blast: AttackMine on every MineSet whose collider lies within kBlastRadius.
    void TNTPopMines();
};
