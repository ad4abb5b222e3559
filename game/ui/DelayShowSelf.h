// Makes its own object appear `delay` seconds of real time after whatever showed it: each
// time the object becomes active it hides itself at once and is shown again after the
// delay (independent of the game's time scale). The activation of that show is not delayed
// again. A hide before the delay ends does not cancel the show.
//
// The show is a scheduled action of the scene's CoroutinesMng (this object's own routines
// stop while it is hidden); without one nothing is held back.
#pragma once

#include "engine/core/Component.h"

class DelayShowSelf : public engine::Component {
public:
    float delay = 1.5f;  // seconds of real time

    void OnEnable() override;

private:
    bool isActive = false;
};
