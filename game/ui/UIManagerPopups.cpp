// UIManager: start-up, popups, switches, stage reset, joystick, pointer test, loading panel.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/collectibles/DiaManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/economy/SavedValue.h"
#include "game/flow/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/RewardManager.h"
#include "game/services/AD.h"
#include "game/services/MD.h"
#include "game/services/Platform.h"
#include "game/ui/HatShopPopup.h"
#include "game/ui/PickaxeShopPopup.h"
#include "game/ui/UIManager.h"
#include "game/util/CoroutinesMng.h"
#include "game/util/CoroutinesOnComponent.h"
#include "game/util/Util.h"

using namespace engine;

namespace {

// The shop component on a popup root of the canvas, when there is one.
template <class Shop>
Shop* ShopOf(Image* popup) {
    // Gives null both when the canvas has no such popup and when its root carries no shop
    // component, so callers need a single null test.
    return popup ? popup->GetComponent<Shop>() : nullptr;
}

// Tests the child count before taking the first child, so a switch that was not bound or has no
// indicator is passed over and its setting can still change.
void SetIndicator(Button* b, bool shown) {
    if (b && b->transform().childCount() > 0)
        b->transform().GetChild(0)->gameObject().SetActive(shown);
}

}  // namespace

// A widget missing from the canvas is skipped without a message, so its handler is simply not
// attached. AddListener adds to the listeners already there: binding the same button twice would
// run its handler twice per click.
void UIManager::Bind(Buttons member, std::function<void()> handler) {
    if (Button* b = button(member)) b->onClick.AddListener(std::move(handler));
}

// The two factories return handlers that hold their argument by value, because the parameter is
// gone by the time of a click. Each handler looks up its manager when clicked, not when bound, so
// a manager may be created or replaced after this call.
void UIManager::BindButtons() {
    auto upgrade = [](int type) {
        return [type] {
            if (GameManager::instance) GameManager::instance->UpgradeSkill(type, false);
        };
    };
    auto reward = [](RVType type) {
        return [type] {
            if (RewardManager::instance) RewardManager::instance->OnReward(type);
        };
    };
    Bind(Buttons::Skill_Power, upgrade(0));
    Bind(Buttons::Skill_Bag, upgrade(1));
    Bind(Buttons::Skill_Moving, upgrade(2));
    Bind(Buttons::ExitBtn, [this] { CloseRVPopup(true); });
    Bind(Buttons::SellRVBtn, reward(RVType::Sell));
    Bind(Buttons::PickaxeRVBtn, reward(RVType::PickaxeSize));
    Bind(Buttons::BagRVBtn, reward(RVType::BagSize));
    Bind(Buttons::SkateBtn, reward(RVType::Skate));
    Bind(Buttons::SettingBtn, [this] { OnOffSettingPopup(); });
    Bind(Buttons::SettingExitBtn, [this] { OnOffSettingPopup(); });
    Bind(Buttons::HapticOnOffBtn, [this] { OnOffHaptic(); });
    Bind(Buttons::AudioOnOffBtn, [this] { OnOffAudio(); });
    Bind(Buttons::PowerFreeRVBtn, [this] { FreeUpgrade(0); });
    Bind(Buttons::BagFreeRVBtn, [this] { FreeUpgrade(1); });
    Bind(Buttons::MovingFreeRVBtn, [this] { FreeUpgrade(2); });
    Bind(Buttons::GemButton, [this] {
        if (GameManager::instance) GameManager::instance->OnOffGemCam();
        AllOffPopup();
    });
    // Opens the pickaxe shop only when neither shop is shown. Without the test, a press with the
    // hat shop open would switch shops, since ShowPickaxeShopPopup turns an opening over the other
    // shop into a fast one.
    Bind(Buttons::SkinShopBtn, [this] {
        if (!Shown(Images::HatShopPopup) && !Shown(Images::PickaxeShopPopup))
            ShowPickaxeShopPopup(false);
    });
    Bind(Buttons::SkillSetExitBtn, [this] { CloseUpgradeSet(); });
}

void UIManager::BindLegalAndMusicButtons() {
    Bind(Buttons::YHZCBtn, [] { Platform::OpenPrivacyPolicy(); });
    Bind(Buttons::YHXYBtn, [] { Platform::OpenUserAgreementByWeb(); });
    Bind(Buttons::MusicOnOffBtn, [this] { OnOffMusic(); });
}

// The order matters in places: the canvas scale is worked out before DiaManager receives it, and
// the joystick parts are cached before ShowJoystick can use them. If the screen width is still
// zero, the scale keeps its default of 1 instead of dividing by zero.
void UIManager::Start() {
    auto* own = GetComponent<RectTransform>();
    // Canvas units per screen pixel. A canvas 1080 units wide on a screen 2160 pixels wide gives
    // 0.5.
    if (own && Screen::width > 0)
        _screenScaleValue = own->rect().width / static_cast<float>(Screen::width);
    _gr = GetComponent<GraphicRaycaster>();
    if (Image* knob = image(Images::Joystick)) _joystickRect = knob->rectTransform();
    if (Image* base = image(Images::JoystickBG)) _joystickBGRect = base->rectTransform();
    // Searches by object name because this panel is no member of the widget enumerations. The loop
    // runs to the end, so with several objects of that name the last one found is kept.
    for (RectTransform* rt : gameObject().GetComponentsInChildren<RectTransform>(true)) {
        if (rt->gameObject().name == "SkillSet") _upgradeSet = rt;
    }
    BindButtons();
    WriteOfferTexts();
    InitUI();
    StartCoroutine(BoostButtonCheck(this));
    ApplySavedSwitches();
    if (DiaManager::instance) DiaManager::instance->SetScreenScaleValue(_screenScaleValue);
    RefreshDiaText();
    if (DataManager::instance && DataManager::instance->StageNum() >= 1)
        Show(Buttons::GemButton, true);
    BindLegalAndMusicButtons();
    AD::OpenHutui(adHt.get());
    MD::AddMd("app_home_show");
    AD::OpenBanner();
}

// Enables the four boost buttons once, after a delay of 0.1; it does not keep watching them. The
// manager comes in as a parameter because a static coroutine has no `this`.
Routine UIManager::BoostButtonCheck(UIManager* self) {
    co_await Util::WaitGet(0.1f);
    for (Buttons b :
         {Buttons::SellRVBtn, Buttons::PickaxeRVBtn, Buttons::BagRVBtn, Buttons::RVFreeBtn}) {
        if (Button* button = self->button(b)) button->SetInteractable(true);
    }
}

// A saved 1 means switched off. The toggles flip the current state, so this relies on the managers
// still having their flags on: with IsAudio true and a saved 1, OnOffAudio sets it false and
// writes 1 again. Running this a second time would turn the switches back on.
void UIManager::ApplySavedSwitches() {
    if (SavedValue::Flag("IsHaptic") == 1) OnOffHaptic();
    if (SavedValue::Flag("IsAudio") == 1) OnOffAudio();
    if (SavedValue::Flag("IsMusic") == 1) OnOffMusic();
}

void UIManager::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) ShowRVPopup(RVType::PickaxeSize);
}

void UIManager::OpenPopupAds() {
    AD::CloseHutui();
    AD::OpenMSGRect(CommonMsg.get());
}

void UIManager::ClosePopupAds() {
    AD::OpenHutui(adHt.get());
    AD::CloseMSG();
}

// Ends the earlier slide first, so that two tweens never write the popup's y together. The new one
// starts from the present y, which lets a popup reopened halfway down rise from there without a
// jump. When the popup is missing, `_rvPopupTw` stays null, and CloseRVPopup tests for that.
void UIManager::SlideRVPopup(float toY) {
    if (_rvPopupTw) _rvPopupTw->Kill();
    _rvPopupTw.reset();
    Image* popup = image(Images::RVPopup);
    RectTransform* rt = popup ? popup->rectTransform() : nullptr;
    if (!rt) return;
    _rvPopupTw = DoTo([rt] { return rt->anchoredPosition().y; },
                      [rt](const float& y) {
                          // Only y is animated; x is read again at each step, so a change of x
                          // made meanwhile is kept.
                          rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
                      },
                      toY, kRVPopupSlide, Ref<Object>(rt), rt)
                     ->SetEase(Ease::OutSine);
}

void UIManager::ShowRVPopup(RVType type) {
    Show(Images::RVPopup, true);
    // The type serves as an index into both the names and the icons, and each list is checked
    // against its own size. A type outside a list, or an icon without a texture, leaves the text
    // or picture of the previous offer in place.
    const int index = static_cast<int>(type);
    if (index >= 0 && index < static_cast<int>(Define::RVNames.size()))
        SetText(Texts::RVName, std::string(Define::RVNames[static_cast<std::size_t>(index)]));
    Image* icon = image(Images::RVIcon);
    if (icon && ResourceManager::instance && index >= 0 &&
        index < static_cast<int>(ResourceManager::instance->RVIcons.size())) {
        if (auto tex = ResourceManager::instance->RVIcons[static_cast<std::size_t>(index)]) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = tex->name;
            sprite->texture = tex;
            icon->sprite = sprite;
        }
    }
    SlideRVPopup(0.0f);

    if (Button* free = button(Buttons::RVFreeBtn)) {
        // The button is reused for every offer. Without this removal a click would also run the
        // handlers of earlier openings and ask for their rewards too.
        free->onClick.RemoveAllListeners();
        const ADName placement = BoostPlacement(type);
        // The video button is hidden when the boost has no placement or its video is not ready at
        // this moment. Readiness is tested once per opening, so a video that loads later does not
        // bring the button back.
        free->gameObject().SetActive(placement != ADName::None && AD::IsVideoReady(placement));
        free->onClick.AddListener([type] {
            if (RewardManager::instance) RewardManager::instance->OnReward(type);
        });
    }

    Show(Buttons::ExitBtn, false);
    Ref<Button> exitBtn = button(Buttons::ExitBtn);
    // The callback holds only a weak pointer; a shared one would keep the token alive and defeat
    // the test. If the popup opens at 0 s and again at 1 s, the callback due at 1.5 s finds its
    // token expired, and the close button returns at 2.5 s.
    _exitBtnShowToken = std::make_shared<int>(0);
    std::weak_ptr<int> token = _exitBtnShowToken;
    auto showExit = [exitBtn, token] {
        if (exitBtn && !token.expired()) exitBtn->gameObject().SetActive(true);
    };
    if (CoroutinesMng::instance)
        CoroutinesMng::instance->StartSchedule(1.5f, showExit);
    else
        CoroutinesOnComponent::StartSchedule(this, 1.5f, showExit);

    OpenPopupAds();
    AD::DelayOpenPlaque(ADName::game_win, 1.25f);
}

// The popup stays active until its slide ends, otherwise it would vanish at once instead of moving
// out. Passing true, as the close button does, also has RewardManager destroy the reward object;
// the default leaves that object alone.
void UIManager::CloseRVPopup(bool isDestroy) {
    SlideRVPopup(kRVPopupHiddenY);
    if (_rvPopupTw) {
        Ref<Image> popup = image(Images::RVPopup);
        _rvPopupTw->OnComplete([popup] {
            if (popup) popup->gameObject().SetActive(false);
        });
    }
    if (isDestroy && RewardManager::instance) RewardManager::instance->DestroyRewardObject();
    ClosePopupAds();
}

// Whether the popup is shown decides the direction, so no separate flag can drift from the screen.
// The opening and closing buttons share this one handler.
void UIManager::OnOffSettingPopup() {
    if (Shown(Images::SettingPopup)) {
        Show(Images::SettingPopup, false);
        ClosePopupAds();
    } else {
        Show(Images::SettingPopup, true);
        OpenPopupAds();
    }
}

// The saved value is the reverse of the flag: 1 is written for off and 0 for on, which
// ApplySavedSwitches depends on. Without an AudioManager nothing changes, neither the switch nor
// the saved value.
void UIManager::OnOffAudio() {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    Button* b = button(Buttons::AudioOnOffBtn);
    RectTransform* rt = b ? b->GetComponent<RectTransform>() : nullptr;
    if (audio->IsAudio) {
        SetIndicator(b, false);
        if (rt) rt->SetAnchoredPosition({kAudioOffX, rt->anchoredPosition().y});
        audio->IsAudio = false;
        PlayerPrefs::SetInt("IsAudio", 1);
    } else {
        audio->IsAudio = true;
        SetIndicator(b, true);
        if (rt) rt->SetAnchoredPosition({kAudioOnX, rt->anchoredPosition().y});
        PlayerPrefs::SetInt("IsAudio", 0);
    }
    PlayerPrefs::Save();
}

// Saves in the same reversed form as OnOffAudio, but the flag belongs to GameManager and the
// switch does not move sideways.
void UIManager::OnOffHaptic() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    Button* b = button(Buttons::HapticOnOffBtn);
    if (gm->IsHaptic) {
        SetIndicator(b, false);
        gm->IsHaptic = false;
        PlayerPrefs::SetInt("IsHaptic", 1);
    } else {
        SetIndicator(b, true);
        gm->IsHaptic = true;
        PlayerPrefs::SetInt("IsHaptic", 0);
    }
    PlayerPrefs::Save();
}

// Besides flipping and saving its flag, this stops or starts the music at once, so a saved 1
// applied at start-up also silences music already playing.
void UIManager::OnOffMusic() {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    Button* b = button(Buttons::MusicOnOffBtn);
    if (audio->IsMusic) {
        SetIndicator(b, true);
        audio->IsMusic = false;
        PlayerPrefs::SetInt("IsMusic", 1);
        audio->StopMusic();
    } else {
        audio->IsMusic = true;
        SetIndicator(b, false);
        PlayerPrefs::SetInt("IsMusic", 0);
        audio->PlayMusic();
    }
    PlayerPrefs::Save();
}

// One shop popup at a time: a normal opening over the other shop (the miner walks into one
// shop's zone with the other shop open) switches over as the shops' own switch buttons do,
// so the ads stay swapped once and one closing ends the shop view.
void UIManager::ShowHatShopPopup(bool isFast) {
    if (Shown(Images::PickaxeShopPopup)) isFast = true;
    Show(Images::HatShopPopup, true);
    if (isFast) {
        ClosePickaxeShopPopup(true);
    } else {
        AD::CloseHutui();
        AD::OpenMSGRect(CommonMsg.get());
        AD::DelayOpenPlaque(ADName::level_win, 1.25f);
    }
    if (auto* shop = ShopOf<HatShopPopup>(image(Images::HatShopPopup))) shop->ShowPopup();
    // Must follow the fast closing above, which ends with OnOffUpgrdeCam(false); the other way
    // round, switching shops would leave the camera call at false with a shop still open.
    if (GameManager::instance) GameManager::instance->OnOffUpgrdeCam(true);
}

// Mirrors ShowHatShopPopup, so a rule changed in one belongs in the other. With the hat shop open,
// a call with false turns fast: the pickaxe root is shown, the hat root hidden, and the ad calls
// are skipped.
void UIManager::ShowPickaxeShopPopup(bool isFast) {
    if (Shown(Images::HatShopPopup)) isFast = true;
    Show(Images::PickaxeShopPopup, true);
    if (isFast) {
        CloseHatShopPopup(true);
    } else {
        AD::OpenMSGRect(CommonMsg.get());
        AD::CloseHutui();
        AD::DelayOpenPlaque(ADName::level_win, 1.25f);
    }
    if (auto* shop = ShopOf<PickaxeShopPopup>(image(Images::PickaxeShopPopup))) shop->ShowPopup();
    if (GameManager::instance) GameManager::instance->OnOffUpgrdeCam(true);
}

// A normal closing of a shop that is not open (the miner leaves a shop's zone after
// switching to the other shop, or after its exit button) leaves the open one, its ads and
// the shop view alone.
void UIManager::CloseHatShopPopup(bool isFast) {
    if (!isFast && !Shown(Images::HatShopPopup)) return;
    Show(Images::HatShopPopup, false);
    // A fast closing is one half of a switch between shops, where the ads must stay as the first
    // opening set them.
    if (!isFast) {
        AD::OpenHutui(adHt.get());
        AD::CloseMSG();
    }
    if (GameManager::instance) GameManager::instance->OnOffUpgrdeCam(false);
}

void UIManager::ClosePickaxeShopPopup(bool isFast) {
    if (!isFast && !Shown(Images::PickaxeShopPopup)) return;
    Show(Images::PickaxeShopPopup, false);
    if (!isFast) {
        AD::CloseMSG();
        AD::OpenHutui(adHt.get());
    }
    if (GameManager::instance) GameManager::instance->OnOffUpgrdeCam(false);
}

// The fast closings skip the open test, so OnOffUpgrdeCam(false) is called even when no shop is
// shown. The settings popup does need its test, because OnOffSettingPopup is a toggle and would
// open a closed one.
void UIManager::AllOffPopup() {
    ClosePickaxeShopPopup(true);
    CloseHatShopPopup(true);
    if (Shown(Images::SettingPopup)) OnOffSettingPopup();
}

void UIManager::ResetUI() {
    OnOffTouchSafe(true);
    InitUI();
    SetProgress(0.0f);
    AllOffPopup();
}

void UIManager::OnOffTouchSafe(bool isOn) {
    Show(Images::TouchSafe, isOn);
}

void UIManager::FirstGemButtonOpen() {
    Button* gem = button(Buttons::GemButton);
    if (!gem) return;
    // Shrunk to zero before it is activated, so the button does not flash at full size first.
    // OutBack carries the scale a little past 1 before it settles.
    gem->transform().SetLocalScale(Vec3(0.0f));
    DoScale(gem->transform(), 1.0f, 0.8f)->SetEase(Ease::OutBack);
    gem->gameObject().SetActive(true);
}

Vec2 UIManager::PointerCanvasPosition() const {
    const Vec3 p = Input::mousePosition();
    return Vec2(p.x, p.y) * _screenScaleValue;
}

// The base is centred on the pointer, and the knob, placed relative to the base, starts at zero.
// Any earlier follow loop is stopped first, so repeated calls leave one loop running.
void UIManager::ShowJoystick() {
    if (!_joystickBGRect || !_joystickRect) return;
    _joystickBGRect->SetAnchoredPosition(PointerCanvasPosition());
    _joystickRect->SetAnchoredPosition(Vec2(0.0f));
    _joystickBGRect->gameObject().SetActive(true);
    _joystickRect->gameObject().SetActive(true);
    if (_joystickMoveCo) StopCoroutine(_joystickMoveCo);
    _joystickMoveCo = StartCoroutine(JoystickMove(this));
}

void UIManager::MoveJoystickKnob() {
    if (!_joystickBGRect || !_joystickRect) return;
    const Vec2 offset = PointerCanvasPosition() - _joystickBGRect->anchoredPosition();
    const float length = glm::length(offset);
    // Dividing by a length near zero would give an unusable direction, so a pointer resting on the
    // centre leaves the knob there. An offset of (300, 400) has length 500 and direction (0.6,
    // 0.8), and is cut to (120, 160); an offset of (30, 40) is within the radius and stays as it
    // is.
    const Vec2 direction = length > 1e-5f ? offset / length : Vec2(0.0f);
    _joystickRect->SetAnchoredPosition(direction * std::min(length, kJoystickRadius));
}

// Has no end of its own: it runs once per frame until CloseJoystick or a new ShowJoystick stops it
// through `_joystickMoveCo`.
Routine UIManager::JoystickMove(UIManager* self) {
    for (;;) {
        self->MoveJoystickKnob();
        co_await NextFrame();
    }
}

void UIManager::CloseJoystick() {
    if (_joystickMoveCo) StopCoroutine(_joystickMoveCo);
    _joystickMoveCo = {};
    Show(Images::JoystickBG, false);
    Show(Images::Joystick, false);
}

// The raycast takes the raw pointer position in pixels, not the canvas units used for the
// joystick. Without a raycaster the answer is true, as if nothing were hit.
bool UIManager::IsUITouch() {
    _results.clear();
    if (!_gr) return true;
    const Vec3 p = Input::mousePosition();
    _gr->Raycast(Vec2(p.x, p.y), _results);
    return _results.empty();
}

void UIManager::ShowLoadingPanel() {
    Image* panel = image(Images::LoadingPanel);
    if (!panel) return;
    panel->gameObject().SetActive(true);
    if (panel->transform().childCount() == 0) return;
    Transform& spinner = *panel->transform().GetChild(0);
    spinner.SetLocalRotation(Identity());
    if (_loadingTw) _loadingTw->Kill();
    // Each loop adds another half turn to where the last one ended, so the spinner makes a full
    // turn every 2 seconds without jumping back.
    _loadingTw = DoLocalRotate(spinner, Vec3(0.0f, 0.0f, -180.0f), 1.0f, RotateMode::Shortest)
                     ->SetEase(Ease::Linear)
                     ->SetLoops(-1, LoopType::Incremental);
}

void UIManager::CloseLoadingPanel() {
    Show(Images::LoadingPanel, false);
    // The spin loops forever, so it has to be killed here; hiding the panel does not end the tween
    // by itself.
    if (_loadingTw) _loadingTw->Kill();
    _loadingTw.reset();
}

void UIManager::ShowADHT() {
    AD::OpenHutui(adHt.get());
}
void UIManager::HideADHT() {
    AD::CloseHutui();
}
void UIManager::ShowCommonMsg() {
    AD::OpenMSGRect(CommonMsg.get());
}
