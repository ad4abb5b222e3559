// The carousel shop shared by the pickaxe and hat popups: six items in a horizontal strip,
// flipped through with two arrows. The centred item is drawn 1.5 times larger under a caption;
// flipping onto an owned item wears it at once (saved as the worn item), flipping onto one not
// owned offers it on the buy button, for diamonds or, items 3 and 4, for a rewarded video.
// A bought item stays owned.
//
// The component sits on the popup's root widget, which is active when the scene loads: when
// it starts it binds the widgets of its layout, fills the strip with one slot per item from
// the slot template and hides the popup. UIManager shows and hides the root and calls
// ShowPopup when it opens. Layout under the root: the panel is the first child of the first
// child; panel child 1 holds the strip as its first child, child 2 is the buy button, 3 the
// caption, 4 the right arrow, 5 the left arrow, 6 the button to the other shop, the last one
// the exit button. The buy button's first child is the diamond option (price label second),
// its second child the video option (caption second).
//
// Positions are anchored positions in canvas units. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/DataManager.h"
#include "game/presentation/ResourceManager.h"

class Player;
class UIManager;

class ItemShopPopup : public engine::Component {
public:
    static constexpr float kSlotSpacing = 400.0f;  // between slots of the strip
    static constexpr float kStripY = -160.0f;      // the strip's anchored y
    static constexpr float kCentredScale = 1.5f;   // the centred item's icon
    static constexpr float kSlideSeconds = 0.2f;   // one flip of the strip
    // The items offered for a rewarded video instead of diamonds.
    static constexpr std::array<int, 2> kVideoItems = {3, 4};

    engine::Ref<engine::RectTransform> _contentsRect;
    engine::Ref<engine::Button> _buyBtn;
    engine::Ref<engine::Button> _rightBtn;
    engine::Ref<engine::Button> _leftBtn;
    engine::Ref<engine::Button> _exitBtn;
    // [0] the diamond price, [1] the video caption; the layout has no third label.
    std::array<engine::Ref<engine::Text>, 3> _priceTexts;
    engine::Ref<engine::Text> _infoText;
    int _currnetIndex = 0;  // the worn item
    int _showIndex = 0;  // the centred item; differs from the worn one only while it is not owned
    engine::TweenPtr _moveTw;

    // What tells the two shops apart.
    struct Catalog {
        const char* name;     // for log lines
        const char* caption;  // before the percentage of the centred item
        const std::array<int, 6>* prices;
        std::string ResourceManager::*slotTemplate;
        std::vector<ResourceManager::Sprite> ResourceManager::*activeIcons;
        std::vector<ResourceManager::Sprite> ResourceManager::*inactiveIcons;
        std::vector<int> DataManager::PlayerData::*owned;
        int DataManager::PlayerData::*current;
        void (DataManager::*change)(int);
        void (DataManager::*save)(int, bool);
        void (Player::*wear)(int);
        const char* analyticsKey;            // of the "self_store" event
        void (UIManager::*close)(bool);      // the exit button
        void (UIManager::*showOther)(bool);  // the button to the other shop
    };

    void Start() override;

    // Centres the worn item without animation and hides the buy button.
    void ShowPopup();
    // Centres item `index` (0..count−1, others are ignored) with a slide; wears it if owned,
    // otherwise offers it.
    void MoveContent(int index);
    // Sets up the buy button for the centred item.
    void InitBuyInfo();

    // Items in the catalog: the number of owned icons in the resources.
    int ItemCount() const;
    bool IsOwned(int index) const;

protected:
    explicit ItemShopPopup(const Catalog& catalog) : catalog_(catalog) {}

    // The slot icons, one per item, in the derived shop's own field.
    virtual std::vector<engine::Ref<engine::Image>>& Icons() = 0;

    // Buys item `index`: for its price in diamonds (nothing happens with too few) or, by
    // video, for free; then centres and wears it and sends the analytics event.
    void Purchase(int index, bool isRV);

private:
    void BindLayout();
    void BuildSlots();
    void SetCaption(int index);
    void ScaleIcons(int centred);
    void Step(int by);

    Catalog catalog_;
    bool _built = false;
};
