/*
 * Routes a tap to onClick when interactable, to onRefusedClick when merely active, otherwise
 * nowhere.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick() {
    if (!IsInteractable()) {
        if (isActiveAndEnabled()) onRefusedClick.Invoke();
        return;
    }
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
