// The bot's visits to the item shops: with diamonds enough for a pickaxe or hat on sale, it
// opens the pickaxe shop by the HUD's shop button, switches to the hat shop when the item is
// a hat, flips the carousel to the item with the arrows, taps the buy button, and closes the
// shop it opened once nothing more is affordable.
#include <array>
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/scene/AutoPlay.h"
#include "game/ui/HatShopPopup.h"
#include "game/ui/ItemShopPopup.h"
#include "game/ui/PickaxeShopPopup.h"
#include "game/ui/UIManager.h"

namespace {

// A visit that has not bought its item after this many frames is given up.
constexpr int kShopVisitFrames = 900;
// Frames spent trying to close the shop at the end of a visit.
constexpr int kShopLeaveFrames = 120;

struct ShopView {
    ItemShopPopup* popup = nullptr;
    bool open = false;
    const char* prefix = "";
    const std::array<int, 6>* prices = nullptr;
};

ShopView ViewOf(const UIManager& ui, Images member, const char* prefix,
                const std::array<int, 6>& prices) {
    ShopView view;
    view.prefix = prefix;
    view.prices = &prices;
    if (const engine::Image* image = ui.image(member)) {
        view.popup = image->gameObject().GetComponent<ItemShopPopup>();
        view.open = image->gameObject().activeInHierarchy();
    }
    return view;
}

bool IsVideoItem(int index) {
    for (int v : ItemShopPopup::kVideoItems)
        if (v == index) return true;
    return false;
}

}  // namespace

bool AutoPlay::Shop(engine::InputState& into) {
    if (!options_.buyItems) return false;
    const DataManager* dm = DataManager::instance;
    const UIManager* ui = UIManager::instance;
    if (!dm || !ui) return false;
    const ShopView shops[2] = {
        ViewOf(*ui, Images::PickaxeShopPopup, "PickaxeShop", Define::PickaxePrice),
        ViewOf(*ui, Images::HatShopPopup, "HatShop", Define::HatPrice)};

    // The cheapest item on sale for diamonds that the diamonds pay for, pickaxes first.
    int wantShop = -1;
    int wantItem = -1;
    int wantPrice = INT_MAX;
    for (int k = 0; k < 2; ++k) {
        const ItemShopPopup* popup = shops[k].popup;
        if (!popup) continue;
        const int count = std::min<int>(popup->ItemCount(), int(shops[k].prices->size()));
        for (int i = 0; i < count; ++i) {
            const int price = (*shops[k].prices)[static_cast<std::size_t>(i)];
            if (IsVideoItem(i) || price <= 0 || popup->IsOwned(i) || price > dm->Dia) continue;
            if (price < wantPrice) {
                wantShop = k;
                wantItem = i;
                wantPrice = price;
            }
        }
    }
    int openShop = -1;
    for (int k = 0; k < 2; ++k)
        if (shops[k].open) openShop = k;

    if (goal_ != Goal::Shop) {
        // A visit starts between jobs: not while selling, upgrading or at the ending vein.
        const bool between = goal_ == Goal::Wait || goal_ == Goal::Mine || goal_ == Goal::Pick;
        if (wantShop < 0 || frame_ < shopAgainAt_ || !between) return false;
        shopFrames_ = 0;
    }
    goal_ = Goal::Shop;
    target_ = nullptr;
    ++shopFrames_;
    const bool overdue = shopFrames_ > kShopVisitFrames;
    if (wantShop < 0 || overdue) {
        // Done, or given up: the shop the visit opened is closed again.
        if (overdue && shopFrames_ == kShopVisitFrames + 1)
            shopAgainAt_ = frame_ + options_.giveUpFrames;
        if (openShop >= 0 && shopFrames_ <= kShopVisitFrames + kShopLeaveFrames &&
            TapWidget(into, std::string(shops[openShop].prefix) + "ExitBtn") != TapResult::Absent)
            return true;
        goal_ = Goal::Wait;
        return false;
    }

    std::string button;
    if (openShop < 0) {
        button = "SkinShopBtn";  // opens the pickaxe shop
    } else if (openShop != wantShop) {
        button = std::string(shops[openShop].prefix) + "OtherShopBtn";
    } else {
        const int shown = shops[openShop].popup->_showIndex;
        const std::string prefix = shops[openShop].prefix;
        button = prefix + (shown < wantItem ? "RightBtn" : shown > wantItem ? "LeftBtn" : "BuyBtn");
    }
    const TapResult r = TapWidget(into, button);
    if (r == TapResult::Tapped && button.ends_with("BuyBtn")) ++itemsBought_;
    if (r == TapResult::Absent && openShop < 0) {
        // No shop button on screen: try again later.
        shopAgainAt_ = frame_ + options_.giveUpFrames;
        goal_ = Goal::Wait;
        return false;
    }
    Release(into);
    return true;
}
