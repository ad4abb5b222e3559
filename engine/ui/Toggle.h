// An on/off switch. A tap flips it while it is interactable; every change of the value runs
// the change handlers with the new value. The checkmark graphic is drawn only while on.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs the handlers when the value changes; setting the same value does nothing.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* checkmark);

    void OnPointerClick() override;

private:
    void ShowCheckmark();

    Ref<Graphic> graphic_;
    bool isOn_ = true;
};

}  // namespace engine
