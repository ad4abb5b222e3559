// A reward pick-up: a small object thrown out of a mined-out vein that offers one boost.
// Its box collider is off while it jumps into place; the avatar's touch then opens the
// boost popup through the reward manager. The object carries the tag "RewardObject".
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "game/rewards/RVType.h"

class RewardObject : public engine::Component {
public:
    static constexpr const char* kTag = "RewardObject";

    // The boost this pick-up offers (a per-template setting).
    RVType _myType = RVType::Sell;

    // The avatar touched it: the reward manager remembers it and opens its popup.
    void TouchRVObject();
    // The arrival animation is over: its box collider is switched on.
    void OnActiveObject();
};
