/*
 * Runs a carousel shop whose differences between shops come from a catalog of member pointers, so
 * the same code reads and writes whichever owned list, worn index and icons the catalog names.
 * Setup binds the widgets first and then fills the strip, because the slots are placed under it.
 * An arrow tap goes from Step to MoveContent, which slides the strip and then either wears the
 * item or has InitBuyInfo prepare the buy button. Both ways of paying end in Purchase, which saves
 * the item and goes back through MoveContent to wear it.
 */
#include "game/ui/ItemShopPopup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/player/Player.h"
#include "game/presentation/AudioManager.h"
#include "game/services/AD.h"
#include "game/services/MD.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

// A null parent gives a null child, so lookups can be nested without a check at each level.
Transform* Child(Transform* t, int index) {
    return t ? t->GetChild(index) : nullptr;
}

template <class T>
T* On(Transform* t) {
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Each call wraps the shared texture in a new sprite; the texture itself is not copied. Null stays
// null.
std::shared_ptr<Sprite> ToSprite(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->texture = texture;
    return sprite;
}

bool IsVideoItem(int index) {
    const auto& v = ItemShopPopup::kVideoItems;
    return std::find(v.begin(), v.end(), index) != v.end();
}

}  // namespace

// Without the resources the count is 0, and MoveContent then ignores every index.
int ItemShopPopup::ItemCount() const {
    const ResourceManager* res = ResourceManager::instance;
    return res ? static_cast<int>((res->*catalog_.activeIcons).size()) : 0;
}

// Only the value 1 counts as owned. An index past the end of the stored list is simply not owned,
// so a list of four entries leaves items 4 and 5 unowned.
bool ItemShopPopup::IsOwned(int index) const {
    const DataManager* dm = DataManager::instance;
    if (!dm || index < 0) return false;
    const std::vector<int>& owned = dm->PlayerDatas.*catalog_.owned;
    return index < static_cast<int>(owned.size()) && owned[static_cast<std::size_t>(index)] == 1;
}

void ItemShopPopup::Start() {
    if (_built) return;
    BindLayout();
    BuildSlots();
    _built = true;
    // Hiding comes last and only on this path: when ShowPopup has already built the popup, the
    // early return above leaves it open.
    gameObject().SetActive(false);
}

void ItemShopPopup::BindLayout() {
    Transform* panel = Child(Child(&transform(), 0), 0);
    Transform* strip = Child(Child(panel, 1), 0);
    _contentsRect = On<RectTransform>(strip);
    _buyBtn = On<Button>(Child(panel, 2));
    _infoText = On<Text>(Child(panel, 3));
    _rightBtn = On<Button>(Child(panel, 4));
    _leftBtn = On<Button>(Child(panel, 5));
    Button* otherShop = On<Button>(Child(panel, 6));
    // The exit button is found from the end of the panel: with eight children it is child 7.
    _exitBtn = panel ? On<Button>(Child(panel, panel->childCount() - 1)) : nullptr;
    Transform* buy = _buyBtn ? &_buyBtn->transform() : nullptr;
    _priceTexts[0] = On<Text>(Child(Child(buy, 0), 1));
    _priceTexts[1] = On<Text>(Child(Child(buy, 1), 1));
    // A missing widget is only logged here; the code that uses the widgets checks them again, so
    // the rest of the popup keeps working.
    if (!_contentsRect || !_buyBtn || !_infoText || !_rightBtn || !_leftBtn || !otherShop ||
        !_exitBtn || !_priceTexts[0] || !_priceTexts[1])
        Log::Error(std::string(catalog_.name) + ": the popup's widget layout is incomplete");

    if (const DataManager* dm = DataManager::instance)
        _currnetIndex = dm->PlayerDatas.*catalog_.current;
    // A worn index outside the catalog comes only from a damaged store; the miner then keeps
    // its first item, and so does the shop.
    if (_currnetIndex < 0 || _currnetIndex >= ItemCount()) _currnetIndex = 0;

    if (_rightBtn) _rightBtn->onClick.AddListener([this] { Step(1); });
    if (_leftBtn) _leftBtn->onClick.AddListener([this] { Step(-1); });
    // The member pointer is copied into the listener, which therefore needs nothing from this
    // popup and looks up the UIManager at the moment of the tap.
    auto close = catalog_.close;
    if (_exitBtn)
        _exitBtn->onClick.AddListener([close] {
            if (UIManager::instance) (UIManager::instance->*close)(false);
        });
    auto showOther = catalog_.showOther;
    if (otherShop)
        otherShop->onClick.AddListener([showOther] {
            if (UIManager::instance) (UIManager::instance->*showOther)(true);
        });
}

void ItemShopPopup::BuildSlots() {
    std::vector<Ref<Image>>& icons = Icons();
    const int count = ItemCount();
    // There is one entry per item from the start, null until its slot is made, so entry i belongs
    // to item i even when a slot is skipped.
    icons.assign(static_cast<std::size_t>(count), nullptr);
    const ResourceManager* res = ResourceManager::instance;
    if (!res || !_contentsRect || count == 0) return;
    const std::string& slot = res->*catalog_.slotTemplate;
    if (!world().HasTemplate(slot)) {
        Log::Error(std::string(catalog_.name) + ": no item slot template \"" + slot + "\"");
        return;
    }
    const auto& active = res->*catalog_.activeIcons;
    const auto& inactive = res->*catalog_.inactiveIcons;
    for (int i = 0; i < count; ++i) {
        GameObject* go =
            world().Instantiate(slot, Vec3(0.0f), Identity(), &_contentsRect->transform());
        if (!go) continue;
        // Item 2 sits at x = 800; moving the strip to -800 cancels that and centres it.
        if (auto* rt = go->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(Vec2(kSlotSpacing * static_cast<float>(i), 0.0f));
        Image* icon = On<Image>(go->transform().GetChild(0));
        if (!icon) continue;
        const auto i_ = static_cast<std::size_t>(i);
        // Ownership is read once while building; Purchase swaps the picture when an item becomes
        // owned later.
        const auto& art = IsOwned(i) ? active : inactive;
        icon->sprite = ToSprite(i_ < art.size() ? art[i_] : nullptr);
        icons[i_] = icon;
    }
}

void ItemShopPopup::ShowPopup() {
    if (!_built) {  // shown before its first frame
        BindLayout();
        BuildSlots();
        _built = true;
    }
    // A slide still running from the last visit would pull the strip away from the position set
    // below.
    if (_moveTw) _moveTw->Kill();
    _moveTw.reset();
    if (_contentsRect)
        _contentsRect->SetAnchoredPosition(
            Vec2(-kSlotSpacing * static_cast<float>(_currnetIndex), kStripY));
    ScaleIcons(_currnetIndex);
    SetCaption(_currnetIndex);
    _showIndex = _currnetIndex;
    if (_buyBtn) _buyBtn->gameObject().SetActive(false);
}

// At either end the index stays put: from item 5 of six, a step of 1 tries 6, which is refused,
// and item 5 is centred again.
void ItemShopPopup::Step(int by) {
    const int next = _showIndex + by;
    if (next >= 0 && next < ItemCount()) _showIndex = next;
    MoveContent(_showIndex);
}

void ItemShopPopup::SetCaption(int index) {
    // Item 0 reads 4% and item 5 reads 9%.
    if (_infoText) _infoText->text = catalog_.caption + std::to_string(index + 4) + "%";
}

void ItemShopPopup::ScaleIcons(int centred) {
    std::vector<Ref<Image>>& icons = Icons();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]) continue;
        const bool big = static_cast<int>(i) == centred;
        icons[i]->transform().SetLocalScale(Vec3(big ? kCentredScale : 1.0f));
    }
}

// InitBuyInfo and the diamond purchase read _showIndex, not `index`, so Step and Purchase set
// _showIndex before they call this.
void ItemShopPopup::MoveContent(int index) {
    if (index < 0 || index >= ItemCount()) return;
    ScaleIcons(index);
    SetCaption(index);
    if (_moveTw) _moveTw->Kill();
    _moveTw.reset();
    // The slide starts from wherever the strip stands, so a quick second tap carries on from
    // mid-slide without a jump. For item 3 it ends at -1200.
    if (RectTransform* rt = _contentsRect.get()) {
        _moveTw =
            DoTo([rt] { return rt->anchoredPosition().x; },
                 [rt](const float& x) {
                     rt->SetAnchoredPosition(Vec2(x, rt->anchoredPosition().y));
                 },
                 -kSlotSpacing * static_cast<float>(index), kSlideSeconds, Ref<Object>(rt), rt)
                ->SetEase(Ease::OutSine);
    }
    // Flipping onto an item not owned leaves _currnetIndex alone, so the next ShowPopup returns to
    // the last item worn.
    if (IsOwned(index)) {
        _currnetIndex = index;
        if (DataManager* dm = DataManager::instance) (dm->*catalog_.change)(index);
        Player* player = Player::PlayerTransform
                             ? Player::PlayerTransform->gameObject().GetComponent<Player>()
                             : nullptr;
        if (player) (player->*catalog_.wear)(index);
        if (_buyBtn) _buyBtn->gameObject().SetActive(false);
    } else {
        InitBuyInfo();
    }
}

void ItemShopPopup::InitBuyInfo() {
    if (!_buyBtn) return;
    for (Transform* option : _buyBtn->transform().children())
        option->gameObject().SetActive(false);
    // The one button serves item after item; without this each flip would add a listener and a
    // single tap would run several purchases.
    _buyBtn->onClick.RemoveAllListeners();
    const int index = _showIndex;
    // Items 3 and 4 use the button's child 1, the others child 0.
    const int option = IsVideoItem(index) ? 1 : 0;
    if (Transform* t = _buyBtn->transform().GetChild(option)) t->gameObject().SetActive(true);
    if (option == 1) {
        if (_priceTexts[1]) _priceTexts[1]->text = "免费获得";
        _buyBtn->SetInteractable(true);
        // The video buys the item it was asked for, whatever is centred when it ends.
        Ref<ItemShopPopup> self(this);
        // The video may end after the popup is gone, so the callback holds a reference it can test
        // instead of a bare `this`.
        _buyBtn->onClick.AddListener([self, index] {
            AD::OpenVideo(ADName::skin_mfzs, [self, index] {
                if (self) self->Purchase(index, true);
            });
        });
    } else {
        const auto& prices = *catalog_.prices;
        const int price = index >= 0 && index < static_cast<int>(prices.size())
                              ? prices[static_cast<std::size_t>(index)]
                              : 0;
        if (_priceTexts[0]) _priceTexts[0]->text = std::to_string(price);
        const DataManager* dm = DataManager::instance;
        // This only sets how the button looks and responds; Purchase compares the diamonds with
        // the price again when tapped.
        _buyBtn->SetInteractable(dm && dm->Dia >= price);
        _buyBtn->onClick.AddListener([this] { Purchase(_showIndex, false); });
    }
    _buyBtn->gameObject().SetActive(true);
}

void ItemShopPopup::Purchase(int index, bool isRV) {
    DataManager* dm = DataManager::instance;
    const auto& prices = *catalog_.prices;
    // The price table bounds a video purchase too, although no price is taken for it.
    if (!dm || index < 0 || index >= ItemCount() || index >= static_cast<int>(prices.size()))
        return;
    if (!isRV && dm->Dia < prices[static_cast<std::size_t>(index)]) return;
    if (AudioManager::instance) AudioManager::instance->PlaySpawnRVSound();
    (dm->*catalog_.save)(index, isRV);
    if (!IsOwned(index)) return;  // the store's list was too short to hold it; logged there
    std::vector<Ref<Image>>& icons = Icons();
    const ResourceManager* res = ResourceManager::instance;
    const auto i = static_cast<std::size_t>(index);
    if (res && i < icons.size() && icons[i]) {
        const auto& active = res->*catalog_.activeIcons;
        icons[i]->sprite = ToSprite(i < active.size() ? active[i] : nullptr);
    }
    // Another item may have been centred while a video played; the strip goes back to the bought
    // one. IsOwned is true by now, so MoveContent wears it.
    _showIndex = index;
    MoveContent(index);
    PlayerPrefs::Save();  // the new item is worn after the purchase was saved
    MD::AddMd("self_store", std::string(catalog_.analyticsKey), std::to_string(index));
}
