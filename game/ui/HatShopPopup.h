// The hat shop popup, on the `Images.HatShopPopup` widget: the carousel of the six hats (see
// ItemShopPopup). The caption names the hat's load bonus, a label only: wearing a hat changes
// the miner's model and outline, no game value. Its other-shop button opens the pickaxe shop.
#pragma once

#include <vector>

#include "game/ui/ItemShopPopup.h"

class HatShopPopup : public ItemShopPopup {
public:
    HatShopPopup();

    std::vector<engine::Ref<engine::Image>> _hatIcons;

    // Buys the centred hat (see ItemShopPopup::Purchase).
    void PurchaseHat(bool isRV = false) { Purchase(_showIndex, isRV); }

protected:
    std::vector<engine::Ref<engine::Image>>& Icons() override { return _hatIcons; }
};
