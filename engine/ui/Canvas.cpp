/*
 * Fits a UI root to the screen and registers it for events and drawing while enabled. Awake
 * ensures a RectTransform first, because Refresh does nothing without one. Refresh remembers the
 * size and settings it last fitted, so repeated calls cost only a comparison.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
    Refresh();
}

void Canvas::OnEnable() {
    world().Get<EventSystem>().Register(this);
    world().Get<CanvasRenderer>().Register(this);
}

void Canvas::OnDisable() {
    if (auto* events = world().Find<EventSystem>()) events->Unregister(this);
    if (auto* renderer = world().Find<CanvasRenderer>()) renderer->Unregister(this);
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const int w = Screen::width;
    const int h = Screen::height;
    if (w == fittedWidth_ && h == fittedHeight_ && referenceResolution == fittedReference_ &&
        matchWidthOrHeight == fittedMatch_) {
        return;
    }
    fittedWidth_ = w;
    fittedHeight_ = h;
    fittedReference_ = referenceResolution;
    fittedMatch_ = matchWidthOrHeight;

    float scale = 1.0f;
    if (w > 0 && h > 0 && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        const float logWidth = std::log2(float(w) / referenceResolution.x);
        const float logHeight = std::log2(float(h) / referenceResolution.y);
        // Mixing logarithms gives a geometric mean. With a 1080 × 1920 reference, a 2160 × 1920
        // screen and a match of 0.5, the logs are 1 and 0, so the scale is 2^0.5, about 1.41.
        scale = std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
    }
    scaleFactor_ = scale;
    const Vec2 screen(float(std::max(w, 0)), float(std::max(h, 0)));
    transform().SetLocalRotation(Identity());
    transform().SetLocalScale(Vec3(scale, scale, 1.0f));
    rt->SetAnchors(Vec2(0.0f));
    rt->SetPivot(Vec2(0.5f));
    // Dividing by the scale cancels the local scale set above, so the rectangle spans exactly the
    // screen in pixels.
    rt->SetSizeDelta(screen / scale);
    transform().SetLocalPosition(Vec3(screen * 0.5f, 0.0f));
}

}  // namespace engine
