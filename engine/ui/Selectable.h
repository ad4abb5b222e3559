// The base of widgets that take taps (buttons, toggles). The event system sends a tap to the
// nearest active and enabled selectable at or above the top-most widget under the pointer;
// one that is not interactable still takes the tap (nothing under it gets it) and ignores it.
//
// The target graphic (by default the graphic on the same object) is tinted by the state:
// normal, pressed while the pointer is held on it, greyed while not interactable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Vec4 normalColor{1.0f};
    Vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, enabled and on an active object.
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);

    // The event system's calls.
    virtual void OnPointerClick() {}
    void SetPressed(bool pressed);
    bool pressed() const { return pressed_; }

    // Widgets deriving from this that override these call them too.
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

protected:
    void ApplyTint();

private:
    Ref<Graphic> targetGraphic_;
    bool explicitTarget_ = false;
    ColorBlock colors_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
