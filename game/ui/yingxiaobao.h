// A button that answers only a quick series of taps: the tap that completes a series of
// RequiredTapCount taps, each within ResetTime seconds of real time of the one before, runs
// the button's tap handlers, logs "===调用营销包" and opens the publisher SDK's debug
// dialog. A longer pause starts a new series with the tap after it. The count starts over
// whenever the button becomes active, and a tap while it is not interactable is ignored.
#pragma once

#include "engine/ui/Button.h"

class yingxiaobao : public engine::Button {
public:
    static constexpr int RequiredTapCount = 5;
    static constexpr double ResetTime = 1.0;  // seconds of real time

    void OnEnable() override;
    void OnPointerClick() override;

    int tapCount() const { return _tapCount; }

private:
    double _lastTap = 0.0;  // real time of the previous tap
    int _tapCount = 0;
};
