/*
 * The tap is bound once, at Awake, but adName and isCheckOppo are read at each tap, so later
 * changes count.
 */
#include "game/services/ShowInterstitialButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/services/AD.h"
#include "game/services/NetServe.h"

void ShowInterstitialButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // The listener may outlive this component; a tap then does nothing.
    engine::Ref<ShowInterstitialButton> self(this);
    button->onClick.AddListener([self] {
        if (!self) return;
        if (!(self->isCheckOppo && NetServe::isOppoChanel)) AD::OpenPlaque(self->adName);
    });
}
