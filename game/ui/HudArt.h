// The flat, bright pictures of the HUD and its popups, drawn in code: rounded panels and
// buttons, and one function per icon, each cached by its parameters for the whole run.
// Replacing an icon's art means replacing its one function.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/rewards/RVType.h"

namespace HudArt {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// A rounded rectangle of `size` canvas units (drawn at half resolution) with a vertical
// gradient from `top` to `bottom`, and a border of `border` units in `borderColor`.
SpritePtr Panel(engine::Vec2 size, float radius, engine::Vec4 top, engine::Vec4 bottom,
                float border = 0.0f, engine::Vec4 borderColor = engine::Vec4(0.0f));
// A filled circle with an optional rim.
SpritePtr Disc(engine::Vec4 color, engine::Vec4 rim = engine::Vec4(0.0f), float rimShare = 0.0f);
// A ring (the joystick's base), `thickness` as a share of the radius.
SpritePtr Ring(engine::Vec4 color, float thickness);
// A settings switch, 190×84 canvas units: a green track with its knob right when on, a
// grey one with the knob left when off.
SpritePtr SwitchTrack(bool on);
// The loading spinner: three quarters of a ring.
SpritePtr Spinner();

SpritePtr CoinIcon();
SpritePtr DiamondIcon();
SpritePtr GemIcon();
SpritePtr SettingIcon();
SpritePtr ShopIcon();
SpritePtr VideoIcon();
SpritePtr UpArrowIcon();
SpritePtr CloseIcon();
SpritePtr PickaxeIcon();
SpritePtr BagIcon();
SpritePtr MovingIcon();
SpritePtr SkateIcon();
// The icon of a timed boost (Sell, PickaxeSize, BagSize); the skate's for anything else.
SpritePtr BoostIcon(RVType type);

}  // namespace HudArt
