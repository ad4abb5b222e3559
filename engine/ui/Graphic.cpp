/*
 * Combines a graphic's colours and looks up its rectangle and canvas anew on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec4 Graphic::drawColor() const {
    Vec4 c = color * tint_;
    // Only alpha fades: 0.8 at a fade of 0.5 gives 0.4.
    c.a *= fadeAlpha_;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
