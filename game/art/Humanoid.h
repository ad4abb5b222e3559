// Builds the jointed low-poly figure of game/art/Rig.h: chunky limbs, a big head with a
// face, every bone a named object carrying its own vertex-coloured mesh. Hands and the hat
// holder are left empty for the gear of each character.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "game/art/ArtKit.h"

namespace art {

struct HumanoidLook {
    Vec4 skin = palette::Skin;
    Vec4 shirt = palette::Blue;
    Vec4 pants = palette::DarkWood;
    Vec4 shoes = palette::Ink;
    Vec4 gloves = palette::Skin;
    Vec4 hair = palette::DarkWood;
    float bodyWidth = 1.0f;  // torso and hips across
    float headSize = 1.0f;
    bool backpack = false;  // a bag on the spine, behind the chest
    bool beard = false;
};

// The figure's root object (origin between the feet, facing +z).
engine::GameObject* BuildHumanoid(engine::World& world, std::string name, const HumanoidLook& look,
                                  engine::Transform* parent = nullptr);

}  // namespace art
