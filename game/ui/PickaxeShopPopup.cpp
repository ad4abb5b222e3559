/*
 * Supplies the shared carousel shop with the pickaxe data, icons and actions.
 */
#include "game/ui/PickaxeShopPopup.h"

#include "engine/core/GameObject.h"
#include "game/economy/Define.h"
#include "game/player/Player.h"
#include "game/ui/UIManager.h"

namespace {

// The entries are pointers to members, not values, so the catalog can be built before any manager
// exists; ItemShopPopup applies them to the live instances. The initialisers must follow the order
// in which Catalog declares its fields.
ItemShopPopup::Catalog PickaxeCatalog() {
    return {
        .name = "PickaxeShopPopup",
        .caption = "力量 + ",
        .prices = &Define::PickaxePrice,
        .slotTemplate = &ResourceManager::PickaxeIcon,
        .activeIcons = &ResourceManager::PickaxeActiveIcons,
        .inactiveIcons = &ResourceManager::PickaxeInactiveIcons,
        .owned = &DataManager::PlayerData::Item_Pickaxe,
        .current = &DataManager::PlayerData::CurrentPickaxe,
        .change = &DataManager::ChangePickaxe,
        .save = &DataManager::SavePickaxeData,
        .wear = &Player::ChangePickaxe,
        .analyticsKey = "pickaxe",
        .close = &UIManager::ClosePickaxeShopPopup,
        .showOther = &UIManager::ShowHatShopPopup,
    };
}

}  // namespace

PickaxeShopPopup::PickaxeShopPopup() : ItemShopPopup(PickaxeCatalog()) {}
