// The pickaxe shop popup, on the `Images.PickaxeShopPopup` widget: the carousel of the six
// pickaxes (see ItemShopPopup). The caption names the pickaxe's power bonus, a label only:
// wearing a pickaxe changes the miner's model and outline, no game value. Its other-shop
// button opens the hat shop.
#pragma once

#include <vector>

#include "game/ui/ItemShopPopup.h"

class PickaxeShopPopup : public ItemShopPopup {
public:
    PickaxeShopPopup();

    std::vector<engine::Ref<engine::Image>> _pickaxeIcons;

    // Buys the centred pickaxe (see ItemShopPopup::Purchase).
    void PurchasePickaxe(bool isRV = false) { Purchase(_showIndex, isRV); }

protected:
    std::vector<engine::Ref<engine::Image>>& Icons() override { return _pickaxeIcons; }
};
