// Holds back widgets for a moment each time its object becomes active: the objects of
// `DelayObjs` are hidden at once and shown again `delay` seconds of real time later, so a
// popup's close button appears only after the player has seen the popup, also while the
// game's time scale is 0.
//
// The show is a scheduled action of the scene's CoroutinesMng: it still happens when this
// object is hidden before the delay ends, and skips objects destroyed meanwhile. Without a
// CoroutinesMng it runs as a routine of this component and stops with it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class DelayShow : public engine::Component {
public:
    float delay = 1.5f;  // seconds of real time
    std::vector<engine::Ref<engine::GameObject>> DelayObjs;

    void OnEnable() override;
};
