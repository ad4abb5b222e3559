// The creators game code animates with. Each starts a tween in the world of its target
// (the current world for shared resources and generic values) and returns its handle:
//
//   DoScale(t, 1.0f, 0.5f)->SetEase(Ease::OutBack);
//   DoLocalRotate(t, {0, 360, 0}, 2.0f, RotateMode::Beyond360)
//       ->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
//
// Durations are seconds (0 lands on the end at once); positions in world units (local
// ones in the parent's space); angles in degrees. A transform tween's target, for
// KillTweensOf, is the Transform and its life is the transform's GameObject: once that is
// destroyed the tween ends without touching it.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;
class Transform;

// World or local position, whole or one axis.
TweenPtr DoMove(Transform& t, Vec3 end, float duration);
TweenPtr DoMoveX(Transform& t, float end, float duration);
TweenPtr DoMoveY(Transform& t, float end, float duration);
TweenPtr DoMoveZ(Transform& t, float end, float duration);
TweenPtr DoLocalMove(Transform& t, Vec3 end, float duration);
TweenPtr DoLocalMoveX(Transform& t, float end, float duration);
TweenPtr DoLocalMoveY(Transform& t, float end, float duration);
TweenPtr DoLocalMoveZ(Transform& t, float end, float duration);

// Local scale, per axis or uniform, and the local z scale alone.
TweenPtr DoScale(Transform& t, Vec3 end, float duration);
TweenPtr DoScale(Transform& t, float end, float duration);
TweenPtr DoScaleZ(Transform& t, float end, float duration);

// World or local rotation toward Euler angles (see RotateTween for the modes).
TweenPtr DoRotate(Transform& t, Vec3 endEuler, float duration,
                  RotateMode mode = RotateMode::Shortest);
TweenPtr DoLocalRotate(Transform& t, Vec3 endEuler, float duration,
                       RotateMode mode = RotateMode::Shortest);

// Parabolic move to `end` (world or local) with `jumps` arcs of `height` units.
TweenPtr DoJump(Transform& t, Vec3 end, float height, int jumps, float duration);
TweenPtr DoLocalJump(Transform& t, Vec3 end, float height, int jumps, float duration);

// Shakes the local rotation by `strength` degrees on every axis (see ShakeTween).
TweenPtr DoShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);

// A material's texture offset ("_MainTex" or "_EmissionMap") and colour alpha. The tween
// holds the material weakly and ends when the last owner lets it go. A null material gives
// a tween that is already killed.
TweenPtr DoOffset(const std::shared_ptr<Material>& material, Vec2 end, float duration,
                  const std::string& property = "_MainTex");
TweenPtr DoFade(const std::shared_ptr<Material>& material, float endAlpha, float duration);

// Any value through a getter and a setter, for as long as `life` lives; the target for
// KillTweensOf is `target`, or the life object when none is given. They run in the current
// world. A null `life` ends the tween on its first frame, before the setter ever runs.
TweenPtr DoTo(std::function<float()> get, std::function<void(const float&)> set, float end,
              float duration, Ref<Object> life, const void* target = nullptr);
TweenPtr DoTo(std::function<Vec2()> get, std::function<void(const Vec2&)> set, Vec2 end,
              float duration, Ref<Object> life, const void* target = nullptr);
TweenPtr DoTo(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 end,
              float duration, Ref<Object> life, const void* target = nullptr);
TweenPtr DoTo(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end,
              float duration, Ref<Object> life, const void* target = nullptr);

// Alpha of any world object with a public `Vec4 color` (images, labels, ...).
template <class T>
concept Colored = std::derived_from<T, Object> && requires(T& c) {
    { c.color } -> std::convertible_to<Vec4>;
};
template <Colored T>
TweenPtr DoFade(T& colored, float endAlpha, float duration) {
    T* c = &colored;
    return DoTo([c] { return c->color.a; }, [c](const float& a) { c->color.a = a; }, endAlpha,
                duration, Ref<Object>(c), c);
}

// Kills every tween of `target` in the current world (a Transform, a Material, ...);
// returns how many were active. Killed tweens never complete.
int KillTweensOf(const void* target);

}  // namespace engine
