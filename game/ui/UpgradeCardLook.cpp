/*
 * Keeps an upgrade card's look in step with its button by comparing the two every frame and
 * redrawing only on a difference. A refused click takes a separate path, a tween that moves the
 * card and recolours its price. Both paths rely on Awake having stored the button, the resting
 * position and the normal price colour.
 */
#include "game/ui/UpgradeCardLook.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UpgradeCardLook::Awake() {
    button_ = GetComponent<engine::Button>();
    if (price) priceColor_ = price->color;
    if (auto* rt = GetComponent<engine::RectTransform>()) restPosition_ = rt->anchoredPosition();
    if (!button_) return;
    engine::Ref<UpgradeCardLook> self(this);
    button_->onRefusedClick.AddListener([self] {
        if (self) self->Refuse();
    });
}

void UpgradeCardLook::OnEnable() {
    if (button_) Draw(!button_->interactable());
}

// Equal values mean a mismatch here, since one says locked and the other says usable.
void UpgradeCardLook::LateUpdate() {
    if (button_ && drawnLocked_ == button_->interactable()) Draw(!button_->interactable());
}

bool UpgradeCardLook::shaking() const {
    return shake_ && shake_->IsActive();
}

void UpgradeCardLook::Draw(bool locked) {
    drawnLocked_ = locked;
    // The face is tinted by the button itself; its parts take the same tint.
    gameObject().ForEachComponentInChildren<engine::Graphic>(
        [this, locked](engine::Graphic& g) {
            if (&g.gameObject() != &gameObject())
                g.SetTint(locked ? kLockedTint : engine::Vec4(1.0f));
        },
        true);
    if (priceTag && lockedPriceTagFace && priceTagFace)
        priceTag->sprite = locked ? lockedPriceTagFace : priceTagFace;
}

void UpgradeCardLook::Refuse() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    if (shake_) shake_->Kill();
    // Returning to rest first keeps repeated taps from shifting the card.
    rt->SetAnchoredPosition(restPosition_);
    if (price) price->color = kRefusedPrice;
    engine::Ref<UpgradeCardLook> self(this);
    const engine::Vec2 rest = restPosition_;
    shake_ = engine::DoTo(
        [] { return 0.0f; },
        [rt, rest](const float& t) {
            // Three full swings that fade to nothing: at t = 1/12 the sine is 1, giving 11/12 of
            // 18, or 16.5 units.
            const float swing = std::sin(t * 6.0f * std::numbers::pi_v<float>) * (1.0f - t);
            rt->SetAnchoredPosition(rest + engine::Vec2(swing * kShakeUnits, 0.0f));
        },
        1.0f, kShakeSeconds, engine::Ref<engine::Object>(this));
    shake_->SetEase(engine::Ease::Linear)->OnComplete([self, rt, rest] {
        if (!self) return;
        rt->SetAnchoredPosition(rest);
        if (self->price) self->price->color = self->priceColor_;
    });
}
