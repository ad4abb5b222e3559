#include "game/services/ShowInterstitialButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/services/AD.h"

void ShowInterstitialButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<ShowInterstitialButton> self(this);
    button->onClick.AddListener([self] {
        if (!self) return;
        const bool oppo = hooks.isOppoChanel && hooks.isOppoChanel();
        if (!(self->isCheckOppo && oppo)) AD::OpenPlaque(self->adName);
    });
}
