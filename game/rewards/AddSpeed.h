// The speed-up offer: a popup that offers the skate speed-up for a rewarded video. It first
// appears once the tutorial is finished (preference "Guide" is 1) and a remotely set pause
// has passed, and only while none of the popups of `pop` is open; after it is closed, or
// its video was watched, it comes back one pause later. Its close button stays hidden for
// the first 1.5 s of each showing.
//
// A watched video switches the skate on and marks the speed-up as running in the
// enciphered preference "AddSpeed" ("True") for 121 one-second ticks of game time after the
// last watched video, then "False".
//
// The component sits on an object that stays active; `bg`, the visible popup, is a child
// that is switched on and off. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"

class AddSpeed : public engine::Component {
public:
    // The pause before each showing is the remote interstitial interval
    // (NetServe::showAdPlaqueInterval_Time), in seconds; this one stands in for a value that
    // is no number.
    static constexpr float kDefaultPause = 40.0f;
    static constexpr float kCloseButtonDelay = 1.5f;
    // The speed-up timer counts down from kTimerStart and ends once it is below kTimerEnd.
    static constexpr int kTimerStart = 300;
    static constexpr int kTimerEnd = 180;

    // The visible root of the popup (its object: a transform is reached through it).
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::Button> RewardBtn;
    engine::Ref<engine::Button> CloseBtn;
    // The other popups; the offer waits while any of them is on.
    std::vector<engine::Ref<engine::GameObject>> pop;

    void Start() override;

    void GetReward();
    void close();
    bool isCanShow() const;

    bool IsShowing() const;
    bool IsSpeedUpRunning() const { return _addspeedCo.IsRunning(); }

private:
    void StartShowing();
    void Show();
    float Pause() const;
    static engine::Routine FirstShowing(AddSpeed* self);
    static engine::Routine Showing(AddSpeed* self);
    static engine::Routine SpeedUpTimer(AddSpeed* self);

    engine::RoutineHandle _addspeedCo;
    engine::RoutineHandle _showCo;
};
