// A button: a tap on it runs its handlers, in the order they were added, while it is
// interactable. A widget that wants other tap rules (a series of taps) overrides
// OnPointerClick and calls Press when the tap counts.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerClick() override;
    // Runs the handlers if the button is interactable.
    void Press();
};

}  // namespace engine
