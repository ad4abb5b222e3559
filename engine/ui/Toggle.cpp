/*
 * Holds a value and sets the checkmark's fade alpha to match it, 1 for on and 0 for off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Value and checkmark change before the handlers run, so a handler calling isOn() sees the new
    // value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::SetGraphic(Graphic* checkmark) {
    graphic_ = checkmark;
    ShowCheckmark();
}

void Toggle::OnPointerClick() {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = graphic_.get()) g->SetFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace engine
