// A button: a tap on it runs its handlers, in the order they were added, while it is
// interactable; a tap on an active button that is not interactable runs the refused-tap
// handlers instead (for a look that answers: a shake, a flash). A widget that wants other tap rules
// (a series of taps) overrides OnPointerClick and calls Press when the tap counts.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onRefusedClick;

    void OnPointerClick() override;
    // Runs the handlers if the button is interactable.
    void Press();
};

}  // namespace engine
