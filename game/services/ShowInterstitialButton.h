// Requests an interstitial of `adName` when the button on its object is tapped, except on
// an OPPO channel (NetServe::isOppoChanel) when `isCheckOppo` is set.
#pragma once

#include "engine/core/Component.h"
#include "game/services/ADName.h"

class ShowInterstitialButton : public engine::Component {
public:
    ADName adName = ADName::None;
    bool isCheckOppo = false;

    // Binds the tap of the button on the same object (none: nothing to bind).
    void Awake() override;
};
