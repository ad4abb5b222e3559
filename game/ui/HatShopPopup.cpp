/*
 * Turns the general item shop into the hat shop by handing the base class a catalog of texts and
 * member pointers, through which it reaches hat data and actions.
 */
#include "game/ui/HatShopPopup.h"

#include "engine/core/GameObject.h"
#include "game/economy/Define.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace {

// Member pointers carry no object, so the base must supply each instance. The designated
// initialisers must follow the order of Catalog's fields.
ItemShopPopup::Catalog HatCatalog() {
    return {
        .name = "HatShopPopup",
        .caption = "负重 + ",
        .prices = &Define::HatPrice,
        .slotTemplate = &ResourceManager::HatIcon,
        .activeIcons = &ResourceManager::HatActiveIcons,
        .inactiveIcons = &ResourceManager::HatInactiveIcons,
        .owned = &DataManager::PlayerData::Item_Hat,
        .current = &DataManager::PlayerData::CurrentHat,
        .change = &DataManager::ChangeHat,
        .save = &DataManager::SaveHatData,
        .wear = &Player::ChangeHat,
        .analyticsKey = "hat",
        .close = &UIManager::CloseHatShopPopup,
        .showOther = &UIManager::ShowPickaxeShopPopup,
    };
}

}  // namespace

HatShopPopup::HatShopPopup() : ItemShopPopup(HatCatalog()) {}
