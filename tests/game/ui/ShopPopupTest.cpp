// The two shop popups in the whole game scene, driven by taps on their widgets.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/player/Player.h"
#include "game/presentation/ResourceManager.h"
#include "game/ui/HatShopPopup.h"
#include "game/ui/PickaxeShopPopup.h"
#include "game/ui/UIManager.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

using engine::PlayerPrefs;

// What tells the two shops apart, as the player and the store see it.
struct Shop {
    const char* name;
    Images popup;
    // The start of the caption under the item; the percentage follows it.
    const char* caption;
    // Key of the saved ownership flags, one 0 or 1 per item, separated by commas: "1,0,1,0,0,0"
    // owns items 0 and 2.
    const char* ownedKey;
    const char* wornKey;
    // Key under which the bought item's index appears in the "self_store" event.
    const char* eventKey;
    // The popup that the switch button opens in place of this one.
    Images other;
};

const Shop kPickaxe{"Pickaxe", Images::PickaxeShopPopup, "力量 + ", "PickaxeItem", "PickaxeIndex",
                    "pickaxe", Images::HatShopPopup};
const Shop kHat{"Hat", Images::HatShopPopup,    "负重 + ", "HatItem", "HatIndex",
                "hat", Images::PickaxeShopPopup};

// Runs every test once per shop. The helpers hide which popup, icon list, art and player index
// belong to the shop under test, so the test bodies speak of items by number.
class ShopPopupTest : public GameSceneTest, public testing::WithParamInterface<Shop> {
protected:
    const Shop& shop() const { return GetParam(); }
    bool IsPickaxe() const { return shop().popup == Images::PickaxeShopPopup; }

    // A scene after the tutorial, with `dia` diamonds and the given saved items.
    void Play(int dia, const std::string& owned = "1,0,0,0,0,0", int worn = 0) {
        // The store is filled before Build(), so that the scene starts from these saved values.
        PlayerPrefs::SetInt("Guide", 1);
        PlayerPrefs::SetInt("Dia", dia);
        PlayerPrefs::SetString(shop().ownedKey, owned);
        PlayerPrefs::SetInt(shop().wornKey, worn);
        Build();
        Step();
        // Forgets what the start-up reported, so that later counts cover the test's own actions.
        sdk().events.clear();
        sdk().calls.clear();
    }
    void Open() {
        IsPickaxe() ? UIManager::instance->ShowPickaxeShopPopup(false)
                    : UIManager::instance->ShowHatShopPopup(false);
        Step();
    }

    ItemShopPopup& popup() const {
        return *UIManager::instance->image(shop().popup)->GetComponent<ItemShopPopup>();
    }
    bool Shown(Images i) const { return UIManager::instance->image(i)->gameObject().activeSelf(); }
    // The pointer cast gives null for the hat shop, which then takes the reference cast; a popup
    // of neither type would throw there.
    std::vector<engine::Ref<engine::Image>>& icons() const {
        if (auto* p = dynamic_cast<PickaxeShopPopup*>(&popup())) return p->_pickaxeIcons;
        return dynamic_cast<HatShopPopup&>(popup())._hatIcons;
    }
    const std::vector<ResourceManager::Sprite>& Art(bool owned) const {
        const ResourceManager& r = *ResourceManager::instance;
        if (IsPickaxe()) return owned ? r.PickaxeActiveIcons : r.PickaxeInactiveIcons;
        return owned ? r.HatActiveIcons : r.HatInactiveIcons;
    }
    bool ShowsOwnedArt(int i) const {
        const auto& icon = icons()[static_cast<std::size_t>(i)];
        return icon->sprite && icon->sprite->texture == Art(true)[static_cast<std::size_t>(i)];
    }
    // Reads the index from the player and not from the popup, which proves that a choice made in
    // the shop reached the character.
    int Worn() const {
        const Player* p = Player::PlayerTransform->gameObject().GetComponent<Player>();
        return IsPickaxe() ? p->currentPickaxeIndex() : p->currentHatIndex();
    }
    bool Owned(int i) const { return popup().IsOwned(i); }

    // Aims at the middle between two opposite corners. The tap is scripted for the next frame, so
    // frames must run before it has any effect.
    void Tap(const engine::Component& widget) {
        auto c = widget.GetComponent<engine::RectTransform>()->GetWorldCorners();
        script->Tap(Frame() + 1, {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        Step(2);
    }
    void Right(int times = 1) {
        for (int i = 0; i < times; ++i)
            Tap(*popup()._rightBtn);
    }
    void Left(int times = 1) {
        for (int i = 0; i < times; ++i)
            Tap(*popup()._leftBtn);
    }
    void Buy() { Tap(*popup()._buyBtn); }

    engine::Vec2 Strip() const { return popup()._contentsRect->anchoredPosition(); }
    // The strip moves left by 400 for each item, so item i is centred at x = -400 * i, while y
    // stays at -160.
    static void ExpectAt(engine::Vec2 strip, float x) {
        EXPECT_NEAR(strip.x, x, 1e-3f);
        EXPECT_NEAR(strip.y, -160.0f, 1e-3f);
    }
    bool BuyShown() const { return popup()._buyBtn->gameObject().activeSelf(); }
    // Item i promises i + 4 percent: 4% for item 0 and 9% for item 5.
    std::string Caption(int i) const { return shop().caption + std::to_string(i + 4) + "%"; }
    // The item key and value of the last "self_store" event.
    Nuvo::EventMap LastStoreEvent() const {
        // Searches from the newest event backwards; the map is empty if nothing was sold.
        for (auto e = sdk().events.rbegin(); e != sdk().events.rend(); ++e)
            if (e->id == "self_store") return e->map;
        return {};
    }
    int StoreEvents() const {
        return static_cast<int>(std::count_if(sdk().events.begin(), sdk().events.end(),
                                              [](const auto& e) { return e.id == "self_store"; }));
    }
    // The cast holds only while the scene fixture has a recording SDK installed.
    Nuvo::RecordingSdk& sdk() const { return static_cast<Nuvo::RecordingSdk&>(Nuvo::Sdk::Get()); }
};

// Becomes the suffix of the test name, where GoogleTest requires unique names without spaces or
// punctuation.
std::string ShopName(const testing::TestParamInfo<Shop>& info) {
    return info.param.name;
}

TEST_P(ShopPopupTest, IsBuiltHiddenAndOpensCentredOnTheWornItem) {
    Play(0, "1,0,1,0,0,0", 2);
    EXPECT_FALSE(Shown(shop().popup));
    ASSERT_EQ(icons().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The saved flags own items 0 and 2, so those two must show the owned art and the other
        // four the art for items not owned.
        const auto& art = Art(i == 0 || i == 2)[static_cast<std::size_t>(i)];
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(icons()[static_cast<std::size_t>(i)]->sprite->texture, art) << "item " << i;
        // The slots stand 400 apart along the strip.
        const auto* slot = icons()[static_cast<std::size_t>(i)]->transform().parent();
        EXPECT_FLOAT_EQ(
            slot->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x,
            400.0f * float(i));
    }
    EXPECT_EQ(Worn(), 2);

    Open();
    EXPECT_TRUE(Shown(shop().popup));
    ExpectAt(Strip(), -800.0f);
    // The item in the centre is enlarged by half, the rest keep their size.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(icons()[std::size_t(i)]->transform().localScale().x, i == 2 ? 1.5f : 1.0f);
    EXPECT_EQ(popup()._infoText->text, Caption(2));
    // Item 2 is already owned, so nothing is offered for sale.
    EXPECT_FALSE(BuyShown());
}

TEST_P(ShopPopupTest, AFreshSaveOwnsAndWearsItemZeroAtTheStripsStart) {
    // Writes neither the ownership nor the worn key, so the shop has to fall back on its defaults.
    PlayerPrefs::SetInt("Guide", 1);
    Build();
    Step();
    Open();
    EXPECT_TRUE(Owned(0));
    EXPECT_FALSE(Owned(1));
    EXPECT_EQ(Worn(), 0);
    ExpectAt(Strip(), 0.0f);
    EXPECT_EQ(popup()._infoText->text, Caption(0));

    // A worn index the catalog does not have (a damaged store) opens on the first item.
    Play(0, "1,0,0,0,0,0", 9);
    // Index 9 is outside the six items, 0 to 5, and must not be used to place the strip.
    Open();
    ExpectAt(Strip(), 0.0f);
    EXPECT_EQ(popup()._infoText->text, Caption(0));
    EXPECT_FLOAT_EQ(icons()[0]->transform().localScale().x, 1.5f);
}

TEST_P(ShopPopupTest, EveryItemNotOwnedIsOfferedAtItsPriceOrForAVideo) {
    Play(499);
    Open();
    const auto& prices = IsPickaxe() ? Define::PickaxePrice : Define::HatPrice;
    for (int i = 1; i < 6; ++i) {
        Right();
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(popup()._showIndex, i);
        EXPECT_EQ(popup()._currnetIndex, 0);  // flipping onto an item not owned keeps item 0 worn
        EXPECT_EQ(Worn(), 0);
        EXPECT_EQ(popup()._infoText->text, Caption(i));
        ASSERT_TRUE(BuyShown());
        // Items 3 and 4 are given for a video and the others cost diamonds. The button holds one
        // child for each kind of offer, and exactly one of the two is active.
        const bool video = i == 3 || i == 4;
        auto& buy = popup()._buyBtn->transform();
        EXPECT_EQ(buy.GetChild(0)->gameObject().activeSelf(), !video);
        EXPECT_EQ(buy.GetChild(1)->gameObject().activeSelf(), video);
        if (video) {
            EXPECT_EQ(popup()._priceTexts[1]->text, "免费获得");
            EXPECT_TRUE(popup()._buyBtn->interactable());
        } else {
            EXPECT_EQ(popup()._priceTexts[0]->text, std::to_string(prices[std::size_t(i)]));
            // An item that costs more than the 499 diamonds held is still offered, but its button
            // is disabled.
            EXPECT_EQ(popup()._buyBtn->interactable(), 499 >= prices[std::size_t(i)]);
        }
    }
    // Back onto the owned item: worn again, no offer.
    Left(5);
    EXPECT_EQ(popup()._currnetIndex, 0);
    EXPECT_FALSE(BuyShown());
}

TEST_P(ShopPopupTest, ItemTwoIsBoughtWithFortyDiamondsAndNotWithThirtyNine) {
    // One diamond on either side of the price of 40. Play() rebuilds the scene for each amount, so
    // the second round starts without the item.
    for (int dia : {39, 40}) {
        SCOPED_TRACE(std::to_string(dia) + " diamonds");
        Play(dia);
        Open();
        Right(2);
        Buy();
        // A tap that reaches the purchase anyway changes nothing either.
        if (dia == 39) popup()._buyBtn->onClick.Invoke();
        const bool bought = dia == 40;
        EXPECT_EQ(Owned(2), bought);
        EXPECT_EQ(DataManager::instance->Dia, bought ? 0 : 39);
        EXPECT_EQ(UIManager::instance->text(Texts::DiaText)->text, bought ? "0" : "39");
        EXPECT_EQ(Worn(), bought ? 2 : 0);
        EXPECT_EQ(popup()._currnetIndex, bought ? 2 : 0);
        EXPECT_EQ(ShowsOwnedArt(2), bought);
        EXPECT_EQ(BuyShown(), !bought);
        EXPECT_EQ(StoreEvents(), bought ? 1 : 0);
        if (bought) {
            // A sale has to agree in the event, the saved flags and the saved worn index, since a
            // bought item is put on at once.
            EXPECT_EQ(LastStoreEvent(), (Nuvo::EventMap{{shop().eventKey, "2"}}));
            EXPECT_EQ(PlayerPrefs::GetString(shop().ownedKey, ""), "1,0,1,0,0,0");
            EXPECT_EQ(PlayerPrefs::GetInt(shop().wornKey, -1), 2);
        }
    }
}

TEST_P(ShopPopupTest, AVideoGivesItemsThreeAndFourOnlyWhenItIsWatched) {
    struct Case {
        Nuvo::ADResult result;
        bool ready;
        bool owned;
    };
    for (const Case& c :
         {Case{Nuvo::ADResult::Success, true, true}, Case{Nuvo::ADResult::Failed, true, false},
          Case{Nuvo::ADResult::NotReady, false, false}}) {
        for (int item : {3, 4}) {
            SCOPED_TRACE("item " + std::to_string(item) + " result " +
                         std::to_string(int(c.result)));
            Play(0);
            // Set once the scene is running and before the purchase, so the video requested by
            // Buy() ends in the chosen way.
            sdk().adResult = c.result;
            sdk().adReady = c.ready;
            Open();
            Right(item);
            Buy();
            // The video is asked for in all three cases, even when none is ready; the result alone
            // decides whether the item is given.
            EXPECT_NE(std::find(sdk().calls.begin(), sdk().calls.end(), "OpenAd:skin_mfzs"),
                      sdk().calls.end());
            EXPECT_EQ(Owned(item), c.owned);
            EXPECT_EQ(Worn(), c.owned ? item : 0);
            EXPECT_EQ(BuyShown(), !c.owned);
            EXPECT_EQ(DataManager::instance->Dia, 0);
            EXPECT_EQ(StoreEvents(), c.owned ? 1 : 0);
        }
    }
}

TEST_P(ShopPopupTest, AVideoThatEndsAfterAFlipGivesTheItemItWasWatchedFor) {
    Play(0);
    // Holds the result back until Deliver(), which leaves time to flip while the video is still
    // open.
    sdk().deliverAdAtOnce = false;
    Open();
    Right(3);
    Buy();
    Right(2);  // onto item 5 while the video plays
    sdk().Deliver(Nuvo::ADResult::Success);
    Step();
    // The reward must belong to the item shown when the video was requested. Giving it to the one
    // on display at the end would unlock item 5.
    EXPECT_TRUE(Owned(3));
    EXPECT_FALSE(Owned(5));
    EXPECT_EQ(Worn(), 3);
    // The popup also turns back from item 5 to the item just won.
    EXPECT_EQ(popup()._showIndex, 3);
    EXPECT_EQ(LastStoreEvent(), (Nuvo::EventMap{{shop().eventKey, "3"}}));
}

TEST_P(ShopPopupTest, TheStripSlidesOneSlotPerFlipAndStopsAtBothEnds) {
    // With everything owned, each flip also wears the item it lands on, so the worn index can be
    // checked along with the strip.
    Play(0, "1,1,1,1,1,1");
    Open();
    Right();
    // The tap ran just two frames, so the strip must be somewhere between the slots of items 0 and
    // 1.
    EXPECT_LT(Strip().x, 0.0f);  // under way
    EXPECT_GT(Strip().x, -400.0f);
    // Fifteen frames, enough for the slide to come to rest.
    Seconds(0.25f);
    ExpectAt(Strip(), -400.0f);

    // Four presses lead from item 1 to item 5, where the strip rests at -400 * 5 = -2000, and the
    // fifth must not go beyond it.
    Right(5);  // the last press is at the end already
    Seconds(0.25f);
    EXPECT_EQ(popup()._showIndex, 5);
    ExpectAt(Strip(), -2000.0f);
    EXPECT_EQ(popup()._infoText->text, Caption(5));
    EXPECT_EQ(Worn(), 5);

    // Five presses return to item 0 and the other two must have no effect.
    Left(7);
    Seconds(0.25f);
    EXPECT_EQ(popup()._showIndex, 0);
    ExpectAt(Strip(), 0.0f);
    EXPECT_FLOAT_EQ(icons()[0]->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(icons()[5]->transform().localScale().x, 1.0f);
}

TEST_P(ShopPopupTest, TheWornItemAndPurchasesOutliveTheSession) {
    Play(100);
    Open();
    Right();
    Buy();  // item 1 for 10
    // The world is destroyed before the store is reopened, so no live object can carry the
    // purchase over in memory.
    world.reset();
    store.Reopen();  // only what reached the disk
    Build();
    Step();
    EXPECT_TRUE(Owned(1));
    // 100 diamonds less the 10 that item 1 costs.
    EXPECT_EQ(DataManager::instance->Dia, 90);
    EXPECT_EQ(Worn(), 1);
    EXPECT_TRUE(ShowsOwnedArt(1));
    Open();
    ExpectAt(Strip(), -400.0f);
}

TEST_P(ShopPopupTest, TheExitAndSwitchButtonsCloseOrSwapTheShops) {
    Play(0, "1,1,0,0,0,0", 1);
    Open();
    Tap(*popup()._exitBtn);
    EXPECT_FALSE(Shown(shop().popup));
    EXPECT_FALSE(Shown(shop().other));

    Open();
    // The switch button is reached by its position in the panel, as child 6, so reordering the
    // panel's children breaks this step.
    auto* panel = popup().transform().GetChild(0)->GetChild(0);
    Tap(*panel->GetChild(6)->gameObject().GetComponent<engine::Button>());
    EXPECT_FALSE(Shown(shop().popup));
    ASSERT_TRUE(Shown(shop().other));
    auto& other = *UIManager::instance->image(shop().other)->GetComponent<ItemShopPopup>();
    // No items were saved for the other shop, so it opens on item 0. Its caption prefix then
    // proves that it really is the other shop and not this one reopened.
    ExpectAt(other._contentsRect->anchoredPosition(), 0.0f);
    EXPECT_EQ(other._infoText->text.rfind(IsPickaxe() ? kHat.caption : kPickaxe.caption, 0), 0u);
}

// Creates both sets of tests, with names ending in /Pickaxe and /Hat.
INSTANTIATE_TEST_SUITE_P(Shops, ShopPopupTest, testing::Values(kPickaxe, kHat), ShopName);

}  // namespace
