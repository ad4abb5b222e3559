// The rewarded boosts. The value indexes the boost arrays of the reward manager and the
// HUD's countdown texts; the skate has no countdown.
#pragma once

#include "game/services/ADName.h"

enum class RVType : int { Sell = 0, PickaxeSize = 1, BagSize = 2, Skate = 3 };

// The rewarded video of each timed boost; None for the skate, which is never sold.
inline ADName BoostPlacement(RVType type) {
    switch (type) {
        case RVType::Sell:
            return ADName::gift_mfzs;
        case RVType::PickaxeSize:
            return ADName::dj_mfzs;
        case RVType::BagSize:
            return ADName::mission_mfzs;
        default:
            return ADName::None;
    }
}
