// The rectangle of a UI element, laid out in its parent's rectangle.
//
// Units are canvas units. The object's Transform stays the one source of its pose: its local
// rotation and scale are the element's, and its local position is the element's pivot in the
// parent's local frame (whose origin is the parent's pivot). The anchored position is read
// from and written to that local position, relative to the anchor reference point, so a
// tween of the Transform and a tween of the anchored position move the same element.
//
// Anchors are fractions of the parent's rectangle (0..1); together they pin a point,
// apart they stretch the element with its parent: size = parent size × (anchorMax −
// anchorMin) + sizeDelta. The anchor reference point is the point between the anchors at the
// element's pivot fraction. Changing a rectangle (anchors, pivot, size) keeps the anchored
// positions of the element and of everything under it, as a layout would.
//
// A new element starts at its parent's pivot (local position 0); with the default centred
// anchors and pivot under a centred parent that is anchored position (0, 0).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Both anchors at one point.
    void SetAnchors(Vec2 point) { SetAnchors(point, point); }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Sets the size along the anchors (sizeDelta that gives this size in the current parent).
    void SetSize(Vec2 size);

    // In the element's own local frame: the pivot is the origin.
    Rect rect() const;
    // The rectangle of the parent element, in the parent's frame; empty at the origin when
    // the parent object has no RectTransform.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space (screen pixels under a screen canvas): lower left, upper left,
    // upper right, lower right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The point of the element's plane under a screen pixel (a view straight down −z onto
    // the screen), in its local frame. False when the element's plane is edge-on.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    // Whether the screen pixel lies on the element's rectangle (edges included).
    bool ContainsScreenPoint(Vec2 screen) const;

    // What ContainsScreenPoint reads, taken once so that many points can be tested against
    // it: `ContainsScreenPoint(p) == HitArea().Contains(p)` while the element's world matrix
    // and every rectangle of the world stay as they were (see layoutChanges).
    struct HitShape {
        bool flat = false;  // edge-on or of zero scale: holds no point
        Mat4 toLocal{1.0f};
        Rect rect;
        bool Contains(Vec2 screen) const;
    };
    HitShape HitArea() const;
    // Grows whenever the rectangle of any element in any world may have changed: anchors,
    // pivot or size set, or an element switched off or destroyed (a child's rectangle
    // follows its parent's, and a destroyed element stops counting as the parent at once).
    static std::uint64_t layoutChanges() { return layoutChanges_; }

    void OnDisable() override;

private:
    static inline std::uint64_t layoutChanges_ = 0;

    Vec2 AnchorReference() const;
    // Applies `change` to this rectangle while keeping the anchored positions of the subtree.
    template <class Change>
    void ChangeRect(Change change);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
};

}  // namespace engine
