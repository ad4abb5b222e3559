/*
 * Builds tweens from a target, an end value and a duration, and hands them to a TweenService.
 * Transform creators use the service of the transform's own world; material and DoTo creators use
 * the current world and get a killed tween when there is none. The getters and setters capture raw
 * pointers, which is sound because Tween::Advance checks the TweenLife before it calls Begin or
 * Apply. Each tween also carries a target address, the key by which KillTweensOf finds it.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

TweenService* CurrentService() {
    World* w = World::current();
    return w ? &w->Get<TweenService>() : nullptr;
}

// Without a world nothing would ever advance it: the tween is handed back already killed,
// so chained setters and IsActive() still work on it.
TweenPtr Start(TweenService* service, TweenPtr tween) {
    // Only this path makes the service a co-owner; otherwise the caller's handle is the sole owner
    // and the tween never advances.
    if (service) return service->Add(std::move(tween));
    Log::Error("Tween started with no world to run it");
    tween->Kill();
    return tween;
}

// Handed back for a missing target: already killed, so chained setters stay safe.
TweenPtr Inert() {
    // The empty getter and setter are never called, since the tween is killed and no service
    // receives it.
    auto t = MakeTween<ValueTween<float>>(TweenLife(), nullptr, nullptr, nullptr, 0.0f, 0.0f);
    t->Kill();
    return t;
}

// Guards the GameObject, not just the Transform, so the tween stops as soon as the object is
// marked destroyed, even if its memory is freed later.
TweenLife LifeOf(Transform& t) {
    return TweenLife(Ref<Object>(&t.gameObject()));
}

TweenService& ServiceOf(Transform& t) {
    return t.gameObject().world().Get<TweenService>();
}

template <class T>
TweenPtr StartValue(Transform& t, std::function<T()> get, std::function<void(const T&)> set, T end,
                    float duration) {
    // The address of the Transform is the kill key, so KillTweensOf must be given the Transform
    // and not its GameObject.
    return ServiceOf(t).Add(
        MakeTween<ValueTween<T>>(LifeOf(t), &t, std::move(get), std::move(set), end, duration));
}

// One axis of a position, read and written whole each frame so that tweens of the other
// axes (or other code) moving the same transform are not undone.
TweenPtr MoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    Transform* p = &t;
    auto get = [p, axis, local] { return (local ? p->localPosition() : p->position())[axis]; };
    auto set = [p, axis, local](const float& v) {
        // The position is read again on every write. With the transform at (1, 2, 3), a y tween to
        // 5 at eased 0.5 writes 2 + 3 × 0.5 = 3.5 and gives (1, 3.5, 3). If an x tween has set x
        // to 9 in the same frame, the result is (9, 3.5, 3).
        Vec3 q = local ? p->localPosition() : p->position();
        q[axis] = v;
        if (local)
            p->SetLocalPosition(q);
        else
            p->SetPosition(q);
    };
    return StartValue<float>(t, get, set, end, duration);
}

template <class T>
TweenPtr StartTo(std::function<T()> get, std::function<void(const T&)> set, T end, float duration,
                 Ref<Object> life, const void* target) {
    // Must be worked out before life is moved into the TweenLife below. With neither a target nor
    // a life the key is null, which the free KillTweensOf refuses to look up.
    const void* key = target ? target : static_cast<const void*>(life.get());
    return Start(CurrentService(),
                 MakeTween<ValueTween<T>>(TweenLife(std::move(life)), key, std::move(get),
                                          std::move(set), end, duration));
}

// The type-erased pointer shares the material's ownership count, so the weak pointer expires
// exactly when the last owner of the Material lets go.
std::weak_ptr<const void> WeakOf(const std::shared_ptr<Material>& material) {
    return std::weak_ptr<const void>(std::shared_ptr<const void>(material));
}

}  // namespace

// The getter runs in Begin, not here, so the move starts from wherever the transform is once the
// delay is over.
TweenPtr DoMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return StartValue<Vec3>(
        t, [p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, duration);
}
TweenPtr DoMoveX(Transform& t, float end, float duration) {
    // The index picks the component, 0 for x, 1 for y and 2 for z; the last argument chooses local
    // (true) or world (false) space.
    return MoveAxis(t, 0, end, duration, false);
}
TweenPtr DoMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, false);
}
TweenPtr DoMoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, false);
}

TweenPtr DoLocalMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return StartValue<Vec3>(
        t, [p] { return p->localPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end,
        duration);
}
TweenPtr DoLocalMoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, true);
}
TweenPtr DoLocalMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, true);
}
TweenPtr DoLocalMoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, true);
}

TweenPtr DoScale(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return StartValue<Vec3>(
        t, [p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end,
        duration);
}
TweenPtr DoScale(Transform& t, float end, float duration) {
    // Vec3(end) puts the same value in all three components, so a non-uniform start scale still
    // ends uniform.
    return DoScale(t, Vec3(end), duration);
}
TweenPtr DoScaleZ(Transform& t, float end, float duration) {
    Transform* p = &t;
    auto set = [p](const float& z) {
        // Reads the whole scale afresh and replaces z alone, so x and y changes made by others
        // during the tween survive.
        Vec3 s = p->localScale();
        s.z = z;
        p->SetLocalScale(s);
    };
    return StartValue<float>(
        t, [p] { return p->localScale().z; }, set, end, duration);
}

TweenPtr DoRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    // The final flag is false for world space and true for local space, here and in the jump
    // creators below.
    return ServiceOf(t).Add(MakeTween<RotateTween>(LifeOf(t), t, endEuler, duration, mode, false));
}
TweenPtr DoLocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return ServiceOf(t).Add(MakeTween<RotateTween>(LifeOf(t), t, endEuler, duration, mode, true));
}

TweenPtr DoJump(Transform& t, Vec3 end, float height, int jumps, float duration) {
    return ServiceOf(t).Add(
        MakeTween<JumpTween>(LifeOf(t), t, end, height, jumps, duration, false));
}
TweenPtr DoLocalJump(Transform& t, Vec3 end, float height, int jumps, float duration) {
    return ServiceOf(t).Add(MakeTween<JumpTween>(LifeOf(t), t, end, height, jumps, duration, true));
}

TweenPtr DoShakeRotation(Transform& t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    // ShakeTween takes a strength per axis; this creator gives all three the same one.
    return ServiceOf(t).Add(MakeTween<ShakeTween>(LifeOf(t), t, duration, Vec3(strength), vibrato,
                                                  randomness, fadeOut));
}

TweenPtr DoOffset(const std::shared_ptr<Material>& material, Vec2 end, float duration,
                  const std::string& property) {
    if (!material) return Inert();
    // The closures hold a raw pointer on purpose. A captured shared_ptr would make the tween an
    // owner of the material, so its life could never expire and an endless tween would keep the
    // material alive.
    Material* m = material.get();
    // The property name is captured by copy, because the caller's string, or the temporary made
    // for the default argument, may be gone by the first frame.
    auto get = [m, property] { return m->GetTextureOffset(property); };
    auto set = [m, property](const Vec2& v) { m->SetTextureOffset(property, v); };
    return Start(CurrentService(),
                 MakeTween<ValueTween<Vec2>>(WeakOf(material), m, get, set, end, duration));
}

TweenPtr DoFade(const std::shared_ptr<Material>& material, float endAlpha, float duration) {
    if (!material) return Inert();
    Material* m = material.get();
    auto get = [m] { return m->color.a; };
    // Writes alpha alone, so a colour change made elsewhere while the fade runs is kept.
    auto set = [m](const float& a) { m->color.a = a; };
    return Start(CurrentService(),
                 MakeTween<ValueTween<float>>(WeakOf(material), m, get, set, endAlpha, duration));
}

TweenPtr DoTo(std::function<float()> get, std::function<void(const float&)> set, float end,
              float duration, Ref<Object> life, const void* target) {
    // The overloads differ only in value type. The tween joins the current world even if life
    // belongs to another one.
    return StartTo<float>(std::move(get), std::move(set), end, duration, std::move(life), target);
}
TweenPtr DoTo(std::function<Vec2()> get, std::function<void(const Vec2&)> set, Vec2 end,
              float duration, Ref<Object> life, const void* target) {
    return StartTo<Vec2>(std::move(get), std::move(set), end, duration, std::move(life), target);
}
TweenPtr DoTo(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 end,
              float duration, Ref<Object> life, const void* target) {
    return StartTo<Vec3>(std::move(get), std::move(set), end, duration, std::move(life), target);
}
TweenPtr DoTo(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end,
              float duration, Ref<Object> life, const void* target) {
    return StartTo<Vec4>(std::move(get), std::move(set), end, duration, std::move(life), target);
}

int KillTweensOf(const void* target) {
    World* w = World::current();
    // Null is refused because a DoTo tween made without a target or life has a null key and would
    // match.
    if (!w || !target) return 0;
    // Find may return null where no service exists, and then there is nothing to kill.
    TweenService* s = w->Find<TweenService>();
    return s ? s->KillTweensOf(target) : 0;
}

}  // namespace engine
