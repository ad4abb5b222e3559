/*
 * Drives the HUD's popups through the shared HudTest fixture and checks what the player would see
 * and which ad calls go out. A test puts saved values into PlayerPrefs first, brings the HUD up
 * with Start(), or Build() and Step(), then acts through taps, scripted input or direct calls on
 * ui_. Time moves only through Step() and Seconds(), so delays and slides are checked at chosen
 * moments. The record in sdk_->calls is emptied before a phase, so that an exact list of ad calls
 * covers that phase alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ui/HudFixture.h"

using engine::PlayerPrefs;
using engine::Vec2;

namespace {

using UIManagerPopupTest = HudTest;

// Reads the height of the boost popup: 0 is its place on screen, UIManager::kRVPopupHiddenY its
// place when closed.
float PopupY(UIManager& ui) {
    return ui.image(Images::RVPopup)->rectTransform()->anchoredPosition().y;
}

// The mark of a switch is the first child of its button, so the button must have a child.
// activeSelf() reads the mark's own flag and does not depend on whether the popup around it is
// open.
bool Indicator(UIManager& ui, Buttons b) {
    return ui.button(b)->transform().GetChild(0)->gameObject().activeSelf();
}

TEST_F(UIManagerPopupTest, SavedSwitchesAreAppliedAtStartAndFlipBackByTap) {
    // A stored 1 means switched off: both flags are false after the start. IsHaptic is left out of
    // the store on purpose below and comes up on. The values must be written before Build(), as
    // they are applied at the start.
    PlayerPrefs::SetInt("IsMusic", 1);
    PlayerPrefs::SetInt("IsAudio", 1);
    Build();
    Step();
    AudioManager& audio = *AudioManager::instance;
    EXPECT_FALSE(audio.IsMusic);
    EXPECT_FALSE(audio.BgMusic->isPlaying());
    EXPECT_TRUE(Indicator(*ui_, Buttons::MusicOnOffBtn));  // marks music off
    EXPECT_FALSE(audio.IsAudio);
    EXPECT_FALSE(Indicator(*ui_, Buttons::AudioOnOffBtn));
    // The audio button shows its state by position as well: x is 162 when off and 132 when on. The
    // pointer is kept for the check after the tap, and is not to be used once world_ is reset.
    auto* audioRect = ui_->button(Buttons::AudioOnOffBtn)->GetComponent<engine::RectTransform>();
    EXPECT_EQ(audioRect->anchoredPosition(), Vec2(162.0f, 0.0f));
    EXPECT_TRUE(gm_->IsHaptic);
    EXPECT_TRUE(Indicator(*ui_, Buttons::HapticOnOffBtn));

    // The switches sit in the settings popup, so it is opened before they are tapped.
    ui_->OnOffSettingPopup();
    Tap(*ui_->button(Buttons::MusicOnOffBtn));
    EXPECT_TRUE(audio.IsMusic);
    EXPECT_TRUE(audio.BgMusic->isPlaying());
    // The music mark runs opposite to the other two: it is on while the music is off, whereas the
    // audio and haptic marks are on while their feature is on.
    EXPECT_FALSE(Indicator(*ui_, Buttons::MusicOnOffBtn));
    Tap(*ui_->button(Buttons::AudioOnOffBtn));
    EXPECT_EQ(audioRect->anchoredPosition(), Vec2(132.0f, 0.0f));
    Tap(*ui_->button(Buttons::HapticOnOffBtn));
    EXPECT_FALSE(gm_->IsHaptic);
    EXPECT_FALSE(Indicator(*ui_, Buttons::HapticOnOffBtn));

    // Each switch saved the store at once.
    world_.reset();
    // The world goes first and the store is reopened after it, so the values read next come from
    // what was saved and not from objects still alive.
    store_.Reopen();
    // The fallback of -1 tells a missing key from a saved 0. Music and audio were tapped on, which
    // is stored as 0, and haptics off, which is stored as 1.
    EXPECT_EQ(PlayerPrefs::GetInt("IsMusic", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("IsAudio", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("IsHaptic", -1), 1);
    // A second start closes the circle: the inverted values written by the taps must be read back
    // with the same inversion.
    Build();
    Step();
    EXPECT_FALSE(gm_->IsHaptic);
    EXPECT_TRUE(AudioManager::instance->IsMusic);
}

TEST_F(UIManagerPopupTest, TheSettingsPopupTogglesWithItsAdSwap) {
    Start();
    sdk_->calls.clear();
    Tap(*ui_->button(Buttons::SettingBtn));
    EXPECT_TRUE(Shown(Images::SettingPopup));
    // The lists are compared in order. Opening closes mini_video before it opens load_msg, while
    // closing the popup opens mini_video before it closes load_msg.
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:mini_video", "OpenYsAd:load_msg"}));
    sdk_->calls.clear();
    Tap(*ui_->button(Buttons::SettingExitBtn));
    EXPECT_FALSE(Shown(Images::SettingPopup));
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:mini_video", "CloseAd:load_msg"}));
}

TEST_F(UIManagerPopupTest, TheLegalLinksOpenTheirPages) {
    Start();
    ui_->OnOffSettingPopup();
    Tap(*ui_->button(Buttons::YHZCBtn));
    Tap(*ui_->button(Buttons::YHXYBtn));
    // Counting one call for each page after both taps shows that the two buttons are not swapped
    // onto one page and that neither fires twice.
    EXPECT_EQ(CountCall("OpenPrivacyPolicy"), 1);
    EXPECT_EQ(CountCall("OpenUserAgreementByWeb"), 1);
}

TEST_F(UIManagerPopupTest, TheBoostPopupSlidesInAndItsCloseButtonWaitsOneAndAHalfSeconds) {
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    // The free button starts its reward in this manager, so it must exist before that tap.
    RewardManager& rewards = AddRewardManager();
    sdk_->calls.clear();
    ui_->ShowRVPopup(RVType::Sell);
    EXPECT_EQ(TextOf(Texts::RVName), "售价 x2");
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:mini_video", "OpenYsAd:load_msg"}));
    // The free button depends on a ready ad, and one opening asks about it once.
    EXPECT_EQ(CountCall("IsAdReady:gift_mfzs"), 1);
    EXPECT_TRUE(Shown(Buttons::RVFreeBtn));
    EXPECT_FALSE(Shown(Buttons::ExitBtn));
    Seconds(0.1f);
    ui_->ShowRVPopup(RVType::PickaxeSize);  // again, quickly: the slide restarts from here
    // The slide restarted by the second opening must be complete within 0.3 s and end exactly at
    // 0. An older slide still running would pull the popup off that place.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(PopupY(*ui_), 0.0f);
    // The game_win ad comes with a delay: none 0.4 s after the first opening, one after a further
    // 0.9 s, at which point the second opening is 1.2 s old.
    EXPECT_EQ(CountCall("OpenAd:game_win"), 0);
    Seconds(0.9f);  // 1.25 s after the first opening
    EXPECT_EQ(CountCall("OpenAd:game_win"), 1);

    Tap(*ui_->button(Buttons::RVFreeBtn));
    // Rebound to the last type only.
    EXPECT_TRUE(rewards.IsRewardPlaying(RVType::PickaxeSize));
    // If each opening added a handler to the free button instead of replacing the last one, this
    // tap would start the Sell reward as well.
    EXPECT_FALSE(rewards.IsRewardPlaying(RVType::Sell));

    // Closing before the close button is back: it still returns 1.5 s after its opening.
    Seconds(0.5f);  // the earlier openings' returns of the close button are over
    // The Ref turns false once the pick-up is destroyed, which is how the test sees whether the
    // offer was used up. Offering it opens the popup, and the times below count from here.
    engine::Ref<RewardObject> pickup(OfferedPickup(RVType::BagSize));
    Seconds(0.5f);
    // Closing by call, as when the miner walks away, differs from tapping the close button: here
    // the pick-up must survive.
    ui_->CloseRVPopup(false);
    Seconds(0.35f);
    EXPECT_FALSE(Shown(Images::RVPopup));
    // At 0.5 + 0.35 = 0.85 s after the offer the slide out is over, but the close button is still
    // waiting for its 1.5 s.
    EXPECT_FLOAT_EQ(PopupY(*ui_), UIManager::kRVPopupHiddenY);
    EXPECT_FALSE(Shown(Buttons::ExitBtn));
    // 0.85 + 0.7 = 1.55 s, just past the 1.5 s. The wait belongs to the opening and is not cut
    // short by the closing.
    Seconds(0.7f);
    EXPECT_TRUE(Shown(Buttons::ExitBtn));
    EXPECT_TRUE(pickup) << "walking away keeps the pick-up";
}

TEST_F(UIManagerPopupTest, AReopeningHidesTheCloseButtonForItsOwnOneAndAHalfSeconds) {
    Start();
    ui_->ShowRVPopup(RVType::Sell);
    Seconds(0.4f);
    // Times in this test: opened at 0 s, closed at 0.4 s, opened again at 0.8 s. The first
    // opening's wait would end at 1.5 s, in the middle of the second one.
    ui_->CloseRVPopup(false);
    Seconds(0.4f);
    ui_->ShowRVPopup(RVType::Sell);
    Seconds(1.0f);  // 1.8 s after the first opening, 1 s after the second
    // At 1.8 s the first wait would be over, so a button still hidden proves that the reopening
    // set that wait aside.
    EXPECT_FALSE(Shown(Buttons::ExitBtn));
    // 1.0 + 0.55 = 1.55 s after the second opening, so its own wait has passed.
    Seconds(0.55f);
    EXPECT_TRUE(Shown(Buttons::ExitBtn));
}

TEST_F(UIManagerPopupTest, DecliningWithTheCloseButtonUsesUpThePickUp) {
    Start();
    AddRewardManager();
    // Must be set before the offer, because the popup decides while opening whether the free
    // button is shown. Without a ready ad it stays hidden and declining is the only choice.
    sdk_->adReady = false;
    engine::Ref<RewardObject> pickup(OfferedPickup(RVType::BagSize));
    EXPECT_FALSE(Shown(Buttons::RVFreeBtn));
    // The close button is hidden for 1.5 s, so an earlier tap would find nothing to hit.
    Seconds(1.6f);
    sdk_->calls.clear();
    Tap(*ui_->button(Buttons::ExitBtn));
    // The tap on the close button destroys the pick-up, unlike CloseRVPopup(false), which keeps
    // it. The ads are swapped back once.
    EXPECT_FALSE(pickup);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:mini_video", "CloseAd:load_msg"}));
}

TEST_F(UIManagerPopupTest, TheSpaceKeyOffersThePickaxeBoost) {
    Start();
    // Scripted input is tied to a frame number; Frame() + 1 is the one that the next Step() runs.
    script_->KeyDown(Frame() + 1, engine::KeyCode::Space);
    Step();
    EXPECT_TRUE(Shown(Images::RVPopup));
    EXPECT_EQ(TextOf(Texts::RVName), "镐子尺寸 x2");
}

TEST_F(UIManagerPopupTest, ShopsOpenNormallyOrFastAndTheShopButtonOnlyWhenNoneIsOpen) {
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    sdk_->calls.clear();
    // The hat shop's buy button serves as a probe: showing the shop switches it off. Switching it
    // on by hand beforehand makes a later inactive state proof that the show code ran.
    engine::GameObject& hatBuy = ShopBuyButton(Images::HatShopPopup);
    hatBuy.SetActive(true);
    // False is the normal opening, with the ad swap and a delayed level_win ad; true is the fast
    // one, which does neither.
    ui_->ShowHatShopPopup(false);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:mini_video", "OpenYsAd:load_msg"}));
    EXPECT_FALSE(hatBuy.activeSelf()) << "the hat shop was shown";
    EXPECT_TRUE(upgradeCam_->activeSelf());
    // The shop button lies under the open shop; its handler must still refuse.
    sdk_->calls.clear();
    hatBuy.SetActive(true);
    // Press() calls the handler directly, whereas a tap at that point would land on the open shop.
    // Only this way is the handler's own check for an open shop reached.
    ui_->button(Buttons::SkinShopBtn)->Press();
    EXPECT_FALSE(Shown(Images::PickaxeShopPopup));
    EXPECT_TRUE(Shown(Images::HatShopPopup));
    EXPECT_TRUE(hatBuy.activeSelf()) << "not shown again";
    EXPECT_TRUE(AdCalls().empty());

    sdk_->calls.clear();
    ui_->ShowPickaxeShopPopup(true);  // the hat shop's switch button
    EXPECT_TRUE(AdCalls().empty());
    EXPECT_FALSE(Shown(Images::HatShopPopup));
    EXPECT_TRUE(Shown(Images::PickaxeShopPopup));
    EXPECT_TRUE(upgradeCam_->activeSelf());
    // Clearing the record does not cancel the ad set going by the hat shop's opening. It falls due
    // during this wait, and a second one would mean that the fast opening had asked too.
    Seconds(1.3f);
    EXPECT_EQ(CountCall("OpenAd:level_win"), 1);  // only the normal opening asked

    sdk_->calls.clear();
    ui_->ClosePickaxeShopPopup(false);
    // The order of the two calls differs between the shops: the pickaxe shop closes load_msg
    // first, the hat shop's close opens mini_video first. Changing either order breaks an exact
    // list here or in the next test.
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:load_msg", "OpenYsAd:mini_video"}));
    EXPECT_FALSE(upgradeCam_->activeSelf());

    sdk_->calls.clear();
    // With no shop open the same button works, and this is a normal opening with its ad swap.
    Tap(*ui_->button(Buttons::SkinShopBtn));
    EXPECT_TRUE(Shown(Images::PickaxeShopPopup));
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:load_msg", "CloseAd:mini_video"}));
}

TEST_F(UIManagerPopupTest, AShopOpenedOverTheOtherSwitchesToItAndOneClosingEndsTheShopView) {
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    // The shop button opens the pickaxe shop; then the miner walks into the hat shop's zone.
    Tap(*ui_->button(Buttons::SkinShopBtn));
    // Stops the test here if the first shop is not open, since the rest is about opening one shop
    // over another.
    ASSERT_TRUE(Shown(Images::PickaxeShopPopup));
    sdk_->calls.clear();
    engine::GameObject& hatBuy = ShopBuyButton(Images::HatShopPopup);
    hatBuy.SetActive(true);
    // A normal opening, yet with another shop already open it must only change which shop is
    // shown: the camera stays on and no ad call goes out.
    ui_->ShowHatShopPopup(false);
    EXPECT_TRUE(Shown(Images::HatShopPopup));
    EXPECT_FALSE(Shown(Images::PickaxeShopPopup));
    EXPECT_FALSE(hatBuy.activeSelf()) << "the hat shop was shown";
    EXPECT_TRUE(upgradeCam_->activeSelf());
    EXPECT_TRUE(AdCalls().empty());  // the ads were swapped by the first opening
    // Long enough for a delayed level_win ad of either opening to have been asked.
    Seconds(1.3f);
    EXPECT_EQ(CountCall("OpenAd:level_win"), 1);  // asked by the shop button's opening only

    // Leaving the zone closes it: one ad swap back, the shop view off.
    sdk_->calls.clear();
    ui_->CloseHatShopPopup(false);
    EXPECT_FALSE(Shown(Images::HatShopPopup));
    EXPECT_FALSE(Shown(Images::PickaxeShopPopup));
    EXPECT_FALSE(upgradeCam_->activeSelf());
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:mini_video", "CloseAd:load_msg"}));

    // In the hat shop's zone, its switch button opens the pickaxe shop; leaving the zone
    // then closes nothing that is open.
    ui_->ShowHatShopPopup(false);
    // The fast switch hides the hat shop, so the close that follows concerns a shop that is no
    // longer open.
    ui_->ShowPickaxeShopPopup(true);
    sdk_->calls.clear();
    // Closing a shop that is not open must change nothing. If it still switched the camera off or
    // swapped the ads, the pickaxe shop would lose its view while open.
    ui_->CloseHatShopPopup(false);
    EXPECT_TRUE(Shown(Images::PickaxeShopPopup));
    EXPECT_TRUE(upgradeCam_->activeSelf());
    EXPECT_TRUE(AdCalls().empty());
    // The pickaxe shop was opened fast, without a swap of its own, but its close ends the whole
    // shop view and so undoes the swap made by the hat shop's opening.
    ui_->ClosePickaxeShopPopup(false);
    EXPECT_FALSE(upgradeCam_->activeSelf());
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:load_msg", "OpenYsAd:mini_video"}));
}

TEST_F(UIManagerPopupTest, TheGemButtonTogglesTheGemViewAndClosesThePopups) {
    PlayerPrefs::SetInt("StageNumber", 2);
    Start();
    // A shop and the settings are open together, so that one press has to close both.
    ui_->ShowHatShopPopup(false);
    ui_->OnOffSettingPopup();
    sdk_->calls.clear();
    ui_->button(Buttons::GemButton)->Press();  // the popups lie over it
    EXPECT_TRUE(gemCam_->activeSelf());
    EXPECT_FALSE(Shown(Images::HatShopPopup));
    EXPECT_FALSE(Shown(Images::SettingPopup));
    // Only the settings popup's close swaps the ads; the shops close fast.
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:mini_video", "CloseAd:load_msg"}));
}

TEST_F(UIManagerPopupTest, AStageResetBlocksTouchesUntilTheWalkEnds) {
    Start();
    // Progress and an open shop are set up only so that the reset has something to clear.
    ui_->SetProgress(0.7f);
    ui_->ShowPickaxeShopPopup(false);
    PlayerPrefs::SetInt("StageNumber", 4);
    dm_->ClearSaveData();
    ui_->ResetUI();
    EXPECT_TRUE(Shown(Images::TouchSafe));
    EXPECT_FLOAT_EQ(ui_->image(Images::ProgressFill)->fillAmount(), 0.0f);
    EXPECT_EQ(TextOf(Texts::StageText), std::to_string(dm_->StageNum() + 1));
    EXPECT_FALSE(Shown(Images::PickaxeShopPopup));
    // The middle of the 1080 × 1920 reference screen, a point without a widget of its own, so that
    // only the blocker can be what is hit.
    script_->Tap(Frame() + 1, {540.0f, 960.0f});
    Step(2);
    // IsUITouch() reads the other way round from its name: false means that a widget lies under
    // the pointer, true that the point is free.
    EXPECT_FALSE(ui_->IsUITouch());  // the blocker lies under every point
    // No new input follows; the answer changes for the same pointer position as soon as the
    // blocker is off.
    ui_->OnOffTouchSafe(false);
    EXPECT_TRUE(ui_->IsUITouch());
}

TEST_F(UIManagerPopupTest, TheFirstGemButtonGrowsInEightTenthsOfASecond) {
    Start();
    ui_->FirstGemButtonOpen();
    engine::Transform& t = ui_->button(Buttons::GemButton)->transform();
    EXPECT_TRUE(Shown(Buttons::GemButton));
    // The button is active at once but starts at scale 0, so it grows from nothing instead of
    // appearing at full size for a frame.
    EXPECT_FLOAT_EQ(t.localScale().x, 0.0f);
    Seconds(0.4f);
    // Even growth would be at about 0.5 halfway through the 0.8 s. Asking for more requires a
    // curve that starts fast and slows down.
    EXPECT_GT(t.localScale().x, 0.5f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

TEST_F(UIManagerPopupTest, AWidgetUnderThePointerCountsAsAUiTouch) {
    Start();
    // The pointer is held on the settings button first and then moved to a free spot, so both
    // answers come from one touch.
    script_->PointerDown(Frame() + 1, ScreenCentre(*ui_->button(Buttons::SettingBtn)));
    Step();
    EXPECT_FALSE(ui_->IsUITouch());
    script_->PointerMove(Frame() + 1, {540.0f, 1100.0f});
    Step();
    EXPECT_TRUE(ui_->IsUITouch());
}

TEST_F(UIManagerPopupTest, TheJoystickKnobFollowsTheFingerUpToTwoHundredUnits) {
    // The size is set before Start(), and the scale checked after it is 1080 / 540 = 2.
    engine::Screen::width = 540;  // half the reference: two canvas units per pixel
    engine::Screen::height = 960;
    Start();
    ASSERT_FLOAT_EQ(ui_->_screenScaleValue, 2.0f);
    script_->PointerDown(Frame() + 1, {200.0f, 150.0f});
    Step();
    ui_->ShowJoystick();
    EXPECT_TRUE(Shown(Images::JoystickBG));
    EXPECT_TRUE(Shown(Images::Joystick));
    // Anchored positions are in canvas units: pixel (200, 150) times 2 gives (400, 300). The ring
    // is placed where the finger went down.
    EXPECT_EQ(ui_->_joystickBGRect->anchoredPosition(), Vec2(400.0f, 300.0f));
    // 500 canvas units up and to the right: 3-4-5.
    script_->PointerMove(Frame() + 1, {200.0f + 150.0f, 150.0f + 200.0f});
    Step(2);
    const Vec2 knob = ui_->_joystickRect->anchoredPosition();
    EXPECT_NEAR(knob.x, 120.0f, 1e-3f);
    EXPECT_NEAR(knob.y, 160.0f, 1e-3f);
    // Only the knob follows the finger; the ring stays at the point of the first touch even when
    // the finger leaves it.
    EXPECT_EQ(ui_->_joystickBGRect->anchoredPosition(), Vec2(400.0f, 300.0f));
    // 30 pixels to the right of the first touch, times 2. Being under 200, the offset is used
    // uncut.
    script_->PointerMove(Frame() + 1, {230.0f, 150.0f});  // 60 units: inside the ring
    Step(2);
    EXPECT_NEAR(ui_->_joystickRect->anchoredPosition().x, 60.0f, 1e-3f);
    ui_->CloseJoystick();
    EXPECT_FALSE(Shown(Images::JoystickBG));
    EXPECT_FALSE(Shown(Images::Joystick));
    // Closing must also end the routine that moves the knob; otherwise it would go on following
    // the pointer while hidden.
    EXPECT_FALSE(ui_->_joystickMoveCo.IsRunning());
}

TEST_F(UIManagerPopupTest, TheLoadingSpinnerTurnsWhileThePanelIsShown) {
    Start();
    ui_->ShowLoadingPanel();
    EXPECT_TRUE(Shown(Images::LoadingPanel));
    engine::Transform& spinner = *ui_->image(Images::LoadingPanel)->transform().GetChild(0);
    Seconds(0.5f);
    // A quarter turn in 0.5 s, or 180 degrees a second. The sign is dropped, so the direction of
    // the turn is not fixed here.
    EXPECT_NEAR(std::abs(spinner.localEulerAngles().z), 90.0f, 1.0f);
    // The tween must be alive before the close, or the check that it is gone afterwards would
    // prove nothing.
    ASSERT_TRUE(ui_->_loadingTw);
    ui_->CloseLoadingPanel();
    EXPECT_FALSE(Shown(Images::LoadingPanel));
    EXPECT_FALSE(ui_->_loadingTw);
}

}  // namespace
