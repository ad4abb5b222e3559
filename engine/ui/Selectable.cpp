/*
 * Keeps the target graphic's tint in step with the interactable and pressed flags. Each setter
 * stores its value and then calls ApplyTint, which picks one colour, with disabled winning over
 * pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Graphic* Selectable::targetGraphic() const {
    // The flag, not the pointer, decides: after SetTargetGraphic(nullptr) there is no fallback to
    // the graphic on this object.
    if (explicitTarget_) return targetGraphic_.get();
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to white, or it would keep the last state's tint.
    if (Graphic* old = targetGraphic()) old->SetTint(Vec4(1.0f));
    targetGraphic_ = graphic;
    explicitTarget_ = true;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyTint();
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    if (!interactable_)
        g->SetTint(colors_.disabledColor);
    else if (pressed_)
        g->SetTint(colors_.pressedColor);
    else
        g->SetTint(colors_.normalColor);
}

}  // namespace engine
