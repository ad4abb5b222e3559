// How an upgrade card shows that it cannot be bought. While the card's button is not
// interactable the whole card is drawn grey (its face, title, icon, level and the price tag,
// whose green face turns grey), and a tap on it answers with a short sideways shake while
// the price flashes red. The look only reads the button's state; what a tap does stays the
// button's own (a refused tap buys nothing).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class UpgradeCardLook : public engine::Component {
public:
    // The tint of every part of a locked card (its face included, through the button).
    static constexpr engine::Vec4 kLockedTint{0.6f, 0.6f, 0.62f, 1.0f};
    static constexpr engine::Vec4 kRefusedPrice{1.0f, 0.3f, 0.25f, 1.0f};
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeUnits = 18.0f;  // canvas units, at the shake's start

    // Set by the canvas builder: the price tag with its two faces, and the price text.
    engine::Image* priceTag = nullptr;
    std::shared_ptr<engine::Sprite> priceTagFace;
    std::shared_ptr<engine::Sprite> lockedPriceTagFace;
    engine::Text* price = nullptr;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // The card is drawn locked (grey) now.
    bool drawnLocked() const { return drawnLocked_; }
    // A shake is running.
    bool shaking() const;

private:
    void Draw(bool locked);
    void Refuse();

    engine::Button* button_ = nullptr;
    bool drawnLocked_ = false;
    engine::TweenPtr shake_;
    engine::Vec2 restPosition_{0.0f};
    engine::Vec4 priceColor_{1.0f};
};
