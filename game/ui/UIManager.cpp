/*
 * Binds the HUD's widgets by name at Awake, keeps them in lists indexed by the Images, Buttons and
 * Texts enums, and writes game values into them. The small accessors return null for a widget that
 * is not bound, and the setters built on them then do nothing, so the refresh methods can write
 * without checking each widget. Values are read from DataManager when a refresh runs, so a change
 * to gold, diamonds or levels shows only after the matching call. Opening and closing the upgrade
 * panel also swaps the ads around it.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/economy/Extensions.h"
#include "game/flow/GameManager.h"
#include "game/services/AD.h"
#include "game/util/Util.h"

using namespace engine;

namespace {

// The enum value is the position in the list, so each list must be in its enum's order. A list
// that Awake has not filled yet gives null.
template <class T, class E>
T* At(const std::vector<Ref<T>>& list, E member) {
    const auto i = static_cast<std::size_t>(member);
    return i < list.size() ? list[i].get() : nullptr;
}

// The widgets and reward level of one timed boost.
struct BoostWidgets {
    Texts timeText;
    Buttons button;
    Texts offerText;
    int DataManager::RewardLevelData::*level;
};

// For a type without timer widgets this returns false and leaves `out` unset, so callers must test
// the result before reading it.
bool Boost(RVType type, BoostWidgets& out) {
    switch (type) {
        case RVType::Sell:
            out = {Texts::SellTimeText, Buttons::SellRVBtn, Texts::SellRVSecText,
                   &DataManager::RewardLevelData::RV_SellLevel};
            return true;
        case RVType::PickaxeSize:
            out = {Texts::PickaxeTimeText, Buttons::PickaxeRVBtn, Texts::PickaxeRVSecText,
                   &DataManager::RewardLevelData::RV_PickaxeLevel};
            return true;
        case RVType::BagSize:
            out = {Texts::BagTimeText, Buttons::BagRVBtn, Texts::BagRVSecText,
                   &DataManager::RewardLevelData::RV_BagLevel};
            return true;
        default:
            return false;
    }
}

}  // namespace

Image* UIManager::image(Images member) const {
    return At(_images, member);
}
Button* UIManager::button(Buttons member) const {
    return At(_buttons, member);
}
Text* UIManager::text(Texts member) const {
    return At(_texts, member);
}

void UIManager::Show(Images member, bool shown) {
    if (Image* i = image(member)) i->gameObject().SetActive(shown);
}

bool UIManager::Shown(Images member) const {
    Image* i = image(member);
    return i && i->gameObject().activeSelf();
}

void UIManager::Show(Buttons member, bool shown) {
    if (Button* b = button(member)) b->gameObject().SetActive(shown);
}

void UIManager::SetText(Texts member, const std::string& value) {
    if (Text* t = text(member)) t->text = value;
}

// Gives null when the button is missing or has too few children.
Transform* UIManager::ChildOf(Buttons member, int index) const {
    Button* b = button(member);
    if (!b || index >= b->transform().childCount()) return nullptr;
    return b->transform().GetChild(index);
}

void UIManager::Awake() {
    instance = this;
    Util::BindUI<Image>(gameObject(), ImagesNames, _images);
    Util::BindUI<Button>(gameObject(), ButtonsNames, _buttons);
    Util::BindUI<Text>(gameObject(), TextsNames, _texts);
}

void UIManager::OnDestroy() {
    // A newer instance that has already replaced this one stays registered.
    if (instance == this) instance = nullptr;
}

void UIManager::RefreshMoney() {
    if (DataManager::instance)
        SetText(Texts::MoneyText, Extensions::ToCurrencyString(DataManager::instance->Gold));
}

void UIManager::RefreshDiaText() {
    if (DataManager::instance) SetText(Texts::DiaText, std::to_string(DataManager::instance->Dia));
}

void UIManager::InitUI() {
    if (DataManager::instance)
        SetText(Texts::StageText, std::to_string(DataManager::instance->StageNum() + 1));
}

void UIManager::SetProgress(float fillamount) {
    if (Image* fill = image(Images::ProgressFill)) fill->SetFillAmount(fillamount);
}

// Puts one upgrade row into one of three states: buy with gold, upgrade by video, or disabled.
// Gold wins when both are possible, so the video is offered only to a player who cannot pay.
void UIManager::SetRowState(Buttons upgrade, Buttons freeButton, Images arrow, bool canBuy,
                            bool canVideo) {
    Button* up = button(upgrade);
    Button* free = button(freeButton);
    auto catchTaps = [](Button* b, bool on) {
        if (!b) return;
        if (auto* img = b->GetComponent<Image>()) img->raycastTarget = on;
    };
    if (canBuy) {
        Show(arrow, true);
        if (up) up->SetInteractable(true);
        // The video state turns these taps off; without turning them on again the row would stay
        // deaf once the player could pay.
        catchTaps(up, true);
        Show(freeButton, false);
    } else if (canVideo) {
        if (up) up->SetInteractable(true);
        // The upgrade button keeps its enabled look, but its image lets taps through and the free
        // button takes them.
        catchTaps(up, false);
        catchTaps(free, true);
        Show(freeButton, true);
    } else {
        Show(arrow, false);
        if (up) up->SetInteractable(false);
        Show(freeButton, false);
    }
}

// Skill 0 is power, 1 the bag and 2 moving, in GetSkillCost and IsEnoughGold alike.
void UIManager::RefreshUpgradeUI() {
    DataManager* dm = DataManager::instance;
    if (!dm) return;
    SetText(Texts::PowerLevel, "等级 " + std::to_string(dm->ShowSkillDatas.Show_PowerLevel));
    SetText(Texts::PowerPrice, Extensions::ToCurrencyString(dm->GetSkillCost(0)));
    SetText(Texts::BagLevel, "等级 " + std::to_string(dm->ShowSkillDatas.Show_BagSkill));
    SetText(Texts::BagPrice, Extensions::ToCurrencyString(dm->GetSkillCost(1)));
    SetText(Texts::MovingPrice, Extensions::ToCurrencyString(dm->GetSkillCost(2)));

    // All three rows share one video placement, so it is asked about once.
    const bool videoReady = AD::IsVideoReady(ADName::upgrade_dj_mfzs);
    const auto& p = dm->PlayerDatas;
    const auto& show = dm->ShowSkillDatas;

    // Below the maximum level and short of gold, shown level 6 offers the video while level 5
    // leaves the row disabled. At the maximum both conditions fail, which disables it too.
    SetRowState(Buttons::Skill_Power, Buttons::PowerFreeRVBtn, Images::PowerArrow,
                p.PowerSkill < Define::PowerMaxLevel && dm->IsEnoughGold(0),
                p.PowerSkill < Define::PowerMaxLevel && show.Show_PowerLevel > 5 && videoReady);
    SetRowState(Buttons::Skill_Bag, Buttons::BagFreeRVBtn, Images::BagArrow,
                p.BagSkill < Define::BagMaxLevel && dm->IsEnoughGold(1),
                p.BagSkill < Define::BagMaxLevel && show.Show_BagSkill > 5 && videoReady);
    // Moving offers its video by the stored level, at 3 and 4 only, not by a shown level as the
    // other two do.
    SetRowState(Buttons::Skill_Moving, Buttons::MovingFreeRVBtn, Images::MovingArrow,
                p.MovingSkill < Define::MovingMaxLevel && dm->IsEnoughGold(2),
                (p.MovingSkill == 3 || p.MovingSkill == 4) && videoReady);
}

// The upgrade is requested only from the video's callback, and the GameManager is looked up then,
// not when the button is tapped.
void UIManager::FreeUpgrade(int type) {
    AD::OpenVideo(ADName::upgrade_dj_mfzs, [type] {
        if (GameManager::instance) GameManager::instance->UpgradeSkill(type, true);
    });
}

void UIManager::ShowUpgradeSet() {
    AD::CloseHutui();
    AD::OpenMSGRect(CommonMsg.get());
    // The texts and rows are refreshed before the panel becomes active, so it does not open with
    // old prices.
    RefreshUpgradeUI();
    if (_upgradeSet) _upgradeSet->gameObject().SetActive(true);
    AD::DelayOpenPlaque(ADName::level_fail, 1.25f);
}

void UIManager::CloseUpgradeSet() {
    AD::OpenHutui(adHt.get());
    AD::CloseMSG();
    if (_upgradeSet) _upgradeSet->gameObject().SetActive(false);
    // Closing the panel is what finishes the guide when it stands at step 5.
    if (guideIndex == 5) showGuideEnd();
}

void UIManager::SetTimerText(RVType type, int value) {
    BoostWidgets w;
    if (!Boost(type, w)) return;
    Text* countdown = text(w.timeText);
    if (!countdown) return;
    // The countdown and the button's caption, its child 1, take turns. They are swapped on the
    // first tick only; later ticks just change the number.
    if (!countdown->gameObject().activeSelf()) {
        countdown->gameObject().SetActive(true);
        if (Transform* caption = ChildOf(w.button, 1)) caption->gameObject().SetActive(false);
    }
    countdown->text = std::to_string(value);
}

// Reverses the swap made by SetTimerText and rewrites the offered seconds, since the reward level
// behind them may have changed during the boost.
void UIManager::OffTimerText(RVType type) {
    BoostWidgets w;
    if (!Boost(type, w)) return;
    if (Text* countdown = text(w.timeText)) countdown->gameObject().SetActive(false);
    if (Transform* caption = ChildOf(w.button, 1)) caption->gameObject().SetActive(true);
    if (DataManager::instance)
        SetText(w.offerText,
                std::to_string(OfferSeconds(DataManager::instance->RewardDatas.*w.level)));
}

void UIManager::WriteOfferTexts() {
    DataManager* dm = DataManager::instance;
    if (!dm) return;
    const auto& r = dm->RewardDatas;
    SetText(Texts::PickaxeRVSecText, std::to_string(OfferSeconds(r.RV_PickaxeLevel)));
    SetText(Texts::BagRVSecText, std::to_string(OfferSeconds(r.RV_BagLevel)));
    SetText(Texts::SellRVSecText, std::to_string(OfferSeconds(r.RV_SellLevel)));
}

// Safe to call repeatedly: once the timer is visible the swap and the fade are not started again.
void UIManager::ShowSkateOwnedUI() {
    Text* timer = text(Texts::SkateTimeText);
    if (timer && !timer->gameObject().activeSelf()) {
        timer->gameObject().SetActive(true);
        if (Text* offer = text(Texts::For5MinText)) offer->gameObject().SetActive(false);
        // The label fades to an alpha of 100/255, about 0.39, over 0.2 seconds, so it stays
        // readable but dimmed.
        if (Text* speed = text(Texts::SpeedText)) DoFade(*speed, 100.0f / 255.0f, 0.2f);
    }
    if (Button* skate = button(Buttons::SkateBtn)) skate->SetInteractable(false);
    if (timer) timer->text = "INF";
}
