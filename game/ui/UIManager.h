// The one controller of the game's screen canvas: the HUD (gold, diamonds, stage and its
// progress, boost buttons and countdowns, the skate widgets), the upgrade panel, the
// tutorial banner, the boost popup, the settings popup and its switches, the opening and
// closing of the two shop popups, the stage reset of the screen, the touch blocker, the
// joystick visuals, the pointer test and the loading panel. Every other part of the game
// changes the screen only through these operations.
//
// It sits on the canvas object (next to its GraphicRaycaster). When created it binds the
// widgets of `Images`, `Buttons` and `Texts` by object name; a member's position in its
// enumeration is its widget's index. It starts after the sound manager (the saved switches
// may stop the music). One per scene, published in `instance` from Awake to OnDestroy.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/rewards/RVType.h"
#include "game/ui/UIWidgets.h"

class UIManager : public engine::Component {
public:
    // Anchored y of the boost popup while it rests below the screen, and its slide time.
    static constexpr float kRVPopupHiddenY = -1500.0f;
    static constexpr float kRVPopupSlide = 0.3f;
    // Farthest the joystick knob goes from the centre of its base, in canvas units.
    static constexpr float kJoystickRadius = 200.0f;
    // Anchored x of the sound switch when sound is on and off.
    static constexpr float kAudioOnX = 132.0f;
    static constexpr float kAudioOffX = 162.0f;

    static inline UIManager* instance = nullptr;

    std::vector<engine::Ref<engine::Image>> _images;
    std::vector<engine::Ref<engine::Button>> _buttons;
    std::vector<engine::Ref<engine::Text>> _texts;
    engine::Ref<engine::RectTransform> _joystickRect;
    engine::Ref<engine::RectTransform> _joystickBGRect;
    engine::Ref<engine::RectTransform> _upgradeSet;
    float _screenScaleValue = 1.0f;
    engine::RoutineHandle _joystickMoveCo;
    engine::TweenPtr _rvPopupTw;
    // Held by the boost popup's latest scheduled return of its close button; a new opening
    // replaces it, so an earlier opening's return finds it gone and does nothing.
    std::shared_ptr<int> _exitBtnShowToken;
    std::vector<engine::RaycastResult> _results;
    engine::Ref<engine::GraphicRaycaster> _gr;
    engine::TweenPtr _loadingTw;
    // Frames of the corner video ad and of the native message ad, set by the scene.
    engine::Ref<engine::RectTransform> adHt;
    engine::Ref<engine::RectTransform> CommonMsg;
    // Tutorial step: 0 none, 1..5 shown, 6 finished in this run.
    int guideIndex = 0;

    // The bound widget of a member; null when the canvas has none.
    engine::Image* image(Images member) const;
    engine::Button* button(Buttons member) const;
    engine::Text* text(Texts member) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // HUD.
    void RefreshMoney();
    void RefreshDiaText();
    void InitUI();
    void SetProgress(float fillamount);
    void RefreshUpgradeUI();
    void ShowUpgradeSet();
    void CloseUpgradeSet();
    // Countdown of a running boost (Sell, PickaxeSize, BagSize; others are ignored).
    void SetTimerText(RVType type, int value);
    void OffTimerText(RVType type);
    void ShowSkateOwnedUI();

    // Tutorial guide.
    void showGuide1();
    void showGuide2();
    void showGuide3();
    void showGuide4();
    void showGuide5();
    void showGuideEnd();

    // Popups.
    void ShowRVPopup(RVType type);
    void CloseRVPopup(bool isDestroy = false);
    void OnOffSettingPopup();
    void OnOffAudio();
    void OnOffMusic();
    void OnOffHaptic();
    void ShowHatShopPopup(bool isFast = false);
    void ShowPickaxeShopPopup(bool isFast = false);
    void CloseHatShopPopup(bool isFast = false);
    void ClosePickaxeShopPopup(bool isFast = false);
    void AllOffPopup();
    void ResetUI();
    void OnOffTouchSafe(bool isOn);
    void FirstGemButtonOpen();

    // Joystick visuals at the pointer, in canvas units.
    void ShowJoystick();
    void CloseJoystick();
    // True when no widget lies under the pointer.
    bool IsUITouch();

    void ShowLoadingPanel();
    void CloseLoadingPanel();

    void ShowADHT();
    void HideADHT();
    void ShowCommonMsg();

    // The pointer in canvas units.
    engine::Vec2 PointerCanvasPosition() const;
    // The offer length of a boost video at a reward level, in seconds.
    static int OfferSeconds(int level) { return level * 15 + 30; }

private:
    void Show(Images member, bool shown);
    bool Shown(Images member) const;
    void Show(Buttons member, bool shown);
    void SetText(Texts member, const std::string& value);
    void Bind(Buttons member, std::function<void()> handler);
    void BindButtons();
    void BindLegalAndMusicButtons();
    void WriteOfferTexts();
    void ApplySavedSwitches();
    // One upgrade row's state; `canBuy` and `canVideo` are the row's tests.
    void SetRowState(Buttons upgrade, Buttons freeButton, Images arrow, bool canBuy, bool canVideo);
    void FreeUpgrade(int type);
    void OpenPopupAds();
    void ClosePopupAds();
    void SlideRVPopup(float toY);
    void MoveJoystickKnob();
    engine::Transform* ChildOf(Buttons member, int index) const;

    static engine::Routine BoostButtonCheck(UIManager* self);
    static engine::Routine JoystickMove(UIManager* self);
};
