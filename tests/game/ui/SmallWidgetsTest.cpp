/*
 * Drives the small HUD widgets frame by frame through scripted keys and taps, then checks object
 * visibility, time scale, stored values and the calls recorded by the fake SDK. The helpers find
 * widgets by object name in the HUD tree, hidden ones included, so a test can reach a panel before
 * it opens. Waits are chosen to end just before and just after a deadline, which pins a delay from
 * both sides. Time scale, preferences and the skip flag are static state shared with the widgets,
 * so values a widget reads at start are set before Start(). Recorded SDK calls are cleared before
 * a step whose exact call list matters.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/economy/Extensions.h"
#include "game/economy/PrefText.h"
#include "game/ui/DelayShow.h"
#include "game/ui/DelayShowSelf.h"
#include "game/ui/ExitPanel.h"
#include "game/ui/NewExitPanel.h"
#include "game/ui/TestPanel.h"
#include "game/ui/yingxiaobao.h"
#include "tests/game/ui/HudFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Time;

namespace {

// Compares whole lines exactly and searches all the lines the log holds, so it tells that a line
// was written, not when or how often.
bool Logged(const std::string& line) {
    for (const auto& l : engine::Log::Lines())
        if (l.text == line) return true;
    return false;
}

}  // namespace

class SmallWidgetsTest : public HudTest {
protected:
    // The time scale is static and some tests set it to 0 or leave the game paused; without the
    // reset the next test would begin with game time standing still.
    void TearDown() override {
        Time::timeScale = 1.0f;
        HudTest::TearDown();
    }
    // Passing true takes in inactive objects, which the exit and test panels need because they
    // start hidden. The first object of that name wins; an unknown name gives null.
    GameObject* Find(const std::string& name) const {
        for (engine::RectTransform* t :
             ui_->gameObject().GetComponentsInChildren<engine::RectTransform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    // Null means either that no object has the name or that the object lacks a T. Tests that
    // dereference the result at once rely on both being there.
    template <class T>
    T* Widget(const std::string& name) const {
        GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Scripts the key going down in the next frame and up in the one after, then plays both, so
    // the press is complete when this returns.
    void PressBack() {
        script_->KeyDown(Frame() + 1, engine::KeyCode::Escape)
            .KeyUp(Frame() + 2, engine::KeyCode::Escape);
        Step(2);
    }
};

// A popup with a close button carrying DelayShowSelf, at either time scale: the button comes
// 1.5 s of real time after the popup opens, and its own reappearance is not delayed again.
TEST_F(SmallWidgetsTest, ADelayedCloseButtonAppearsOneAndAHalfSecondsAfterItsPopupOpens) {
    // At scale 0 game time stands still, so the button can reappear in the second pass only if the
    // delay counts real time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Start();
        GameObject* popup = world_->CreateGameObject("Popup", &ui_->transform());
        popup->SetActive(false);
        GameObject* close = world_->CreateGameObject("Close", &popup->transform());
        close->AddComponent<DelayShowSelf>();
        Step();
        EXPECT_TRUE(close->activeSelf());

        Time::timeScale = scale;
        popup->SetActive(true);
        // No frame is stepped after opening, so the button must be hidden within SetActive itself
        // and is never drawn early.
        EXPECT_FALSE(close->activeSelf());
        Seconds(1.4f);
        EXPECT_FALSE(close->activeSelf());
        Seconds(0.15f);
        EXPECT_TRUE(close->activeSelf());
        // Showing the button activates it again. If that counted as another opening, it would be
        // hidden once more during these two seconds.
        Seconds(2.0f);
        EXPECT_TRUE(close->activeSelf());

        // Closed and opened again before the delay ends: the first show still comes on time.
        popup->SetActive(false);
        popup->SetActive(true);
        Seconds(0.5f);
        popup->SetActive(false);
        popup->SetActive(true);
        EXPECT_FALSE(close->activeSelf());
        // 0.5 + 1.05 = 1.55 s since the first opening but only 1.05 s since the second, so a delay
        // restarted by the reopening would leave the button hidden here.
        Seconds(1.05f);
        EXPECT_TRUE(close->activeSelf());
        Time::timeScale = 1.0f;
    }
}

TEST_F(SmallWidgetsTest, DelayShowHidesItsObjectsOnEveryActivationAndShowsThemLater) {
    Start();
    GameObject* holder = world_->CreateGameObject("Holder");
    GameObject* a = world_->CreateGameObject("A");
    GameObject* b = world_->CreateGameObject("B");
    GameObject* gone = world_->CreateGameObject("Gone");
    holder->SetActive(false);
    // Added while the holder is inactive, so the delay and the object list are filled in before
    // the first activation uses them.
    auto* delay = holder->AddComponent<DelayShow>();
    delay->delay = 0.5f;
    delay->DelayObjs = {a, b, gone};

    Time::timeScale = 0.0f;
    holder->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The list still names this object when the show comes due; the show has to cope with the dead
    // entry and still bring back the others.
    world_->Destroy(gone);
    holder->SetActive(false);  // does not cancel the show
    Seconds(0.45f);
    EXPECT_FALSE(a->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    holder->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    Seconds(0.55f);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(SmallWidgetsTest, TheBackKeyPausesBehindTheExitPanelAndContinueResumes) {
    PlayerPrefs::SetInt("Guide", 1);  // interstitials are allowed after the tutorial
    Start();
    GameObject* panel = Find("ExitPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    auto* no = Widget<engine::Button>("BtnNo");
    ASSERT_NE(no, nullptr);
    // Drops the ad calls made at startup, so the exact lists below hold only what the key press
    // and the tap cause.
    sdk_->calls.clear();

    PressBack();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:mini_video", "OpenYsAd:load_msg",
                                                   "OpenAd:exit_game"}));
    EXPECT_FALSE(no->gameObject().activeSelf());
    Seconds(1.6f);  // real time: the game is paused
    ASSERT_TRUE(no->gameObject().activeSelf());

    sdk_->calls.clear();
    Tap(*no);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:load_msg", "OpenYsAd:mini_video"}));
    EXPECT_EQ(CountCall("ApplicationExit"), 0);

    // The second press opens the panel again, and its exit button is tapped without any wait: only
    // the button for staying comes late.
    PressBack();
    Tap(*Widget<engine::Button>("BtnExit"));
    EXPECT_EQ(CountCall("ApplicationExit"), 1);
}

TEST_F(SmallWidgetsTest, TheBackKeyOpensTheSdkExitDialogWhenTheSdkHasOne) {
    sdk_->supportExit = true;
    Start();
    sdk_->calls.clear();
    PressBack();
    EXPECT_EQ(CountCall("OpenExitGame"), 1);
    EXPECT_FALSE(Find("ExitPanel")->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(AdCalls().empty());
}

TEST_F(SmallWidgetsTest, ThePlainExitPanelQuitsOrHidesItself) {
    Start();
    GameObject* go = world_->CreateGameObject("Plain");
    auto* plain = go->AddComponent<ExitPanel>();
    plain->CancleClick();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(CountCall("ApplicationExit"), 0);
    // The panel is already hidden by the cancel, so quitting does not depend on the object being
    // active.
    plain->SureClick();
    EXPECT_EQ(CountCall("ApplicationExit"), 1);
}

// The hidden button over the settings title, tapped the way a player does.
TEST_F(SmallWidgetsTest, OnlyAQuickSeriesOfTapsOpensTheDebugDialog) {
    Start();
    ui_->OnOffSettingPopup();
    Step();
    auto* button = Widget<yingxiaobao>("YingXiaoBtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    int handled = 0;
    // This listener counts how often onClick fires: it must stay silent for the single taps and
    // run once for the finished series.
    button->onClick.AddListener([&] { ++handled; });
    // Turns the reset time into frames at 60 per second and adds six, or 0.1 s, so the pause
    // surely outlasts it; a reset time of 1.0 would give 66 frames.
    const int pauseFrames = static_cast<int>(yingxiaobao::ResetTime * 60.0) + 6;
    const int series = yingxiaobao::RequiredTapCount;

    for (int i = 0; i < series - 1; ++i)
        Tap(*button);
    EXPECT_EQ(CountCall("ShowYXDebugDialog"), 0);
    EXPECT_EQ(handled, 0);
    Tap(*button);
    EXPECT_EQ(CountCall("ShowYXDebugDialog"), 1);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(Logged("===调用营销包"));
    EXPECT_EQ(button->tapCount(), 0);

    // A long pause before the last tap: that tap starts a new series.
    for (int i = 0; i < series - 1; ++i)
        Tap(*button);
    Step(pauseFrames);
    Tap(*button);
    EXPECT_EQ(CountCall("ShowYXDebugDialog"), 1);
    EXPECT_EQ(button->tapCount(), 1);
    // The late tap already counts as one, so series - 1 more complete the new series.
    for (int i = 0; i < series - 1; ++i)
        Tap(*button);
    EXPECT_EQ(CountCall("ShowYXDebugDialog"), 2);

    // Hiding the popup drops a series under way.
    for (int i = 0; i < series - 1; ++i)
        Tap(*button);
    // Closes and reopens the popup with no frame in between, so the count must be dropped by the
    // hiding itself and not by the reset time running out.
    ui_->OnOffSettingPopup();
    ui_->OnOffSettingPopup();
    Step();
    Tap(*button);
    EXPECT_EQ(button->tapCount(), 1);
    EXPECT_EQ(CountCall("ShowYXDebugDialog"), 2);
}

TEST_F(SmallWidgetsTest, TheTestPanelGrantsGoldAndDiamondsAndSwitchesVideoSkipping) {
    Start();
    GameObject* panel = Find("TestPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    panel->SetActive(true);
    Step();

    // The balances are read first and the checks are relative to them. Each coin tap adds 100000,
    // so two give 200000, and the new amount must reach the data, the preferences and the HUD text
    // alike.
    const double gold = dm_->Gold;
    Tap(*Widget<engine::Button>("AddCoinBtn"));
    Tap(*Widget<engine::Button>("AddCoinBtn"));
    EXPECT_DOUBLE_EQ(dm_->Gold, gold + 200000.0);
    EXPECT_EQ(PlayerPrefs::GetString("Gold", ""), PrefText::FromDouble(gold + 200000.0));
    EXPECT_EQ(TextOf(Texts::MoneyText), Extensions::ToCurrencyString(gold + 200000.0));

    const int dia = dm_->Dia;
    Tap(*Widget<engine::Button>("AddGemBtn"));
    EXPECT_EQ(dm_->Dia, dia + 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("Dia", 0), dia + 1000);
    EXPECT_EQ(TextOf(Texts::DiaText), std::to_string(dia + 1000));

    auto* skip = Widget<engine::Toggle>("SkipVideo");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(AD::isSkipVideo);
    Tap(*skip);
    EXPECT_TRUE(AD::isSkipVideo);
    EXPECT_TRUE(Logged("AD.isSkipVideo:True"));
    Tap(*skip);
    EXPECT_FALSE(AD::isSkipVideo);
    EXPECT_TRUE(Logged("AD.isSkipVideo:False"));

    Tap(*Widget<engine::Button>("TestCloseBtn"));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SmallWidgetsTest, TheSkipSwitchOfTheTestPanelStartsAsVideosAreSkippedAlready) {
    AD::isSkipVideo = true;  // a build flavour that skips videos from the start
    Start();
    Find("TestPanel")->SetActive(true);
    Step();
    auto* skip = Widget<engine::Toggle>("SkipVideo");
    EXPECT_TRUE(skip->isOn());
    // The switch already stands on, so one tap turns skipping off. Had it started off in spite of
    // the flag, the same tap would have left skipping on.
    Tap(*skip);
    EXPECT_FALSE(skip->isOn());
    EXPECT_FALSE(AD::isSkipVideo);
}
