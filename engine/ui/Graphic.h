// Something a canvas draws: the base of images and texts. It needs a RectTransform on its
// object, and catches taps where `raycastTarget` is set (also when fully transparent, so a
// clear overlay can swallow touches).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A switch that reads and writes as a bool and counts, for all switches of its kind at
// once, how often one of them was set to the other value: a cache of what the switches
// decide is good while the count stays.
class CountedFlag {
public:
    CountedFlag(bool value) : value_(value) {}
    CountedFlag& operator=(bool value) {
        if (value != value_) ++changes_;
        value_ = value;
        return *this;
    }
    operator bool() const { return value_; }
    static std::uint64_t changes() { return changes_; }

private:
    bool value_;
    static inline std::uint64_t changes_ = 0;
};

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Vec4 color{1.0f};  // RGBA, 0..1
    CountedFlag raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // The colour to draw with: `color` times the tint of the button or toggle that uses this
    // graphic (greyed while not interactable), with the fade of a toggle's checkmark.
    Vec4 drawColor() const;
    void SetTint(Vec4 tint) { tint_ = tint; }
    Vec4 tint() const { return tint_; }
    void SetFadeAlpha(float a) { fadeAlpha_ = a; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

private:
    Vec4 tint_{1.0f};
    float fadeAlpha_ = 1.0f;
};

}  // namespace engine
