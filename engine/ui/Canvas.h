// The root of a screen-space UI. Its world space is the screen in pixels (origin lower left,
// y up): the canvas object sits at the screen's centre, scaled by `scaleFactor()`, and its
// rectangle covers the screen in canvas units. The scale follows the screen against the
// reference resolution, matching the width (0), the height (1) or a mix (logarithmically).
// Its object is expected at the root of the hierarchy (it writes its own local pose).
//
// Widgets are Components on objects under the canvas; later in the hierarchy is drawn on
// top (CanvasRenderer draws it). A GraphicRaycaster on the same object lets its widgets
// catch taps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    // Canvases with a higher order are drawn over and catch taps before lower ones.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;

    // Fits the canvas to Screen::width × Screen::height; cheap when the screen is unchanged.
    // The event system calls it every frame before taps are dispatched.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    int fittedWidth_ = -1;
    int fittedHeight_ = -1;
    Vec2 fittedReference_{0.0f};
    float fittedMatch_ = -1.0f;
};

}  // namespace engine
