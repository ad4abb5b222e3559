// A free item standing on a vein's top block. When the vein is mined out the item drops to
// the ground and acts once (ActiveItem), then destroys itself: the two pickaxes fly into the
// avatar and give it a 30-second effect, the TNT blows up the veins around it.
//
// The avatar and its controller are reached through their `instance`; without them nothing
// flies. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/player/FreeItemType.h"

class FreeItem : public engine::Component {
public:
    // Distance to the avatar at which a flying pickaxe counts as arrived.
    static constexpr float kArriveDistance = 0.1f;

    FreeItemType MyType() const { return _myType; }
    void SetMyType(FreeItemType type) { _myType = type; }

    // The item acts; nothing in the base.
    virtual void ActiveItem() {}

protected:
    // Flies the item to the avatar at twice the ore piece speed; on arrival the pickaxe
    // sound plays, the avatar gets the effect of MyType and the item is destroyed.
    engine::Routine FlyToPlayer();

private:
    FreeItemType _myType = FreeItemType::PowerPickaxe;
};
