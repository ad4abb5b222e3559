// One ore block of a vein: its level (0 to 6) and the hit points it has left. The block's
// look is the material of its level in the stage's colour scheme.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class Mine : public engine::Component {
public:
    int HP = 20;  // until InitMine

    int Level() const { return _level; }

    // Level, full hit points (Define::MineHP) and the material of the level.
    void InitMine(int level);
    // HP -= damage; damage -= the hit points before the hit (negative: the block survived).
    void HitMine(int& damage);

    // ResourceManager's MineMatsList[GameManager's MineColorNum][level]; null while either
    // manager is missing or the level has no material.
    static std::shared_ptr<engine::Material> MaterialFor(int level);

private:
    int _level = 0;
};
