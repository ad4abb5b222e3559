// The rewarded boosts. The value indexes the boost arrays of the reward manager and the
// HUD's countdown texts; the skate has no countdown.
#pragma once

enum class RVType : int { Sell = 0, PickaxeSize = 1, BagSize = 2, Skate = 3 };
