// HUD and shop icons painted in code, 128×128 RGBA with a transparent background. Items
// the player does not own are shown grey and dim with a padlock. Each icon is one texture
// for the whole run, painted the first time it is drawn or its pixels are read (Paint), so
// a run that never shows it never paints it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace art {

enum class IconKind {
    Coin,
    Diamond,
    BoostSell,     // double sell price
    BoostPickaxe,  // double pickaxe size
    BoostBag,      // unlimited bag
    Skate,
    Pickaxe,  // index 0..5, the pickaxe catalog
    Hat,      // index 0..5, the hat catalog
    Upgrade,
};

inline constexpr int kIconSize = 128;

std::shared_ptr<engine::Texture> IconTexture(IconKind kind, int index = 0, bool owned = true);
// The six pickaxe or hat icons, owned or not, in catalog order.
std::vector<std::shared_ptr<engine::Texture>> PickaxeIcons(bool owned);
std::vector<std::shared_ptr<engine::Texture>> HatIcons(bool owned);
// The boost popup icons by boost: sell, pickaxe size, bag.
std::vector<std::shared_ptr<engine::Texture>> BoostIcons();

}  // namespace art
