// A tween of one value read and written through a getter and a setter: float, Vec2, Vec3
// or Vec4 (anything with +, − and × float). The getter runs once, when the tween begins;
// the setter every frame it plays. Both run only while the tween's life is alive, so they
// may hold raw pointers to what that life guards.
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Create through the Do... functions or TweenService::Add (a tween must be shared-owned).
    ValueTween(TweenLife life, const void* target, Getter get, Setter set, T end, float duration)
        : Tween(std::move(life), target, duration),
          get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          start_(end) {}

protected:
    void Begin() override {
        if (get_) start_ = get_();
    }
    void Apply(float eased, int increments) override {
        if (!set_) return;
        const T change = end_ - start_;
        set_(start_ + change * static_cast<float>(increments) + change * eased);
    }

private:
    Getter get_;
    Setter set_;
    T end_;
    T start_;
};

}  // namespace engine
