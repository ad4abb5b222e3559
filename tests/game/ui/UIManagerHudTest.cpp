/*
 * Checks the HUD manager against real widgets: data is set directly, a refresh or a tap follows,
 * and the resulting texts, visibility, colours and recorded SDK calls are compared. Saved values
 * go into the preferences before Build() or Start(), because the manager and its data are set up
 * from them. Build() leaves the first frame to the test, which steps it once other objects are in
 * place, while Start() serves tests that need a HUD already running. The later tests judge the
 * look by working out the colour drawn at the middle of an image, so they depend on painted
 * textures and tints as well as on flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/collectibles/DiaManager.h"
#include "game/economy/Extensions.h"
#include "game/ui/HudFixture.h"
#include "game/ui/UIWidgets.h"

using engine::PlayerPrefs;

namespace {

using UIManagerHudTest = HudTest;

TEST_F(UIManagerHudTest, EveryMemberBindsTheOneWidgetOfItsName) {
    UIManager& ui = Build();
    // The sizes are asserted before the loops, since a list shorter than its names would be read
    // past its end. Position i of each list must hold the widget named at position i, as enum
    // values are used to look widgets up.
    ASSERT_EQ(ui._images.size(), ImagesNames.size());
    ASSERT_EQ(ui._buttons.size(), ButtonsNames.size());
    ASSERT_EQ(ui._texts.size(), TextsNames.size());
    for (std::size_t i = 0; i < ImagesNames.size(); ++i)
        EXPECT_EQ(ui._images[i]->gameObject().name, ImagesNames[i]);
    for (std::size_t i = 0; i < ButtonsNames.size(); ++i)
        EXPECT_EQ(ui._buttons[i]->gameObject().name, ButtonsNames[i]);
    for (std::size_t i = 0; i < TextsNames.size(); ++i)
        EXPECT_EQ(ui._texts[i]->gameObject().name, TextsNames[i]);
    Step();
    ASSERT_TRUE(ui._upgradeSet);
    EXPECT_EQ(ui._upgradeSet->gameObject().name, "SkillSet");
    EXPECT_FALSE(ui._upgradeSet->gameObject().activeSelf());
    EXPECT_EQ(ui._joystickRect.get(), ui.image(Images::Joystick)->rectTransform());
    EXPECT_FLOAT_EQ(ui._screenScaleValue, 1.0f);
    // Destroying the world must also clear the static instance pointer; otherwise code running
    // later, such as the next test, would find a manager that no longer exists.
    world_.reset();
    EXPECT_EQ(UIManager::instance, nullptr);
}

TEST_F(UIManagerHudTest, StartWritesTheHudAndOpensTheCornerAdAndTheBannerOnce) {
    PlayerPrefs::SetInt("RV_BagLevel", 2);
    PlayerPrefs::SetInt("Dia", 7);
    Build();
    auto* dia = world_->CreateGameObject("DiaManager")->AddComponent<DiaManager>();
    // A value other than the expected 1.0 is planted first, so the check below passes only if the
    // manager's start hands its own scale over.
    dia->SetScreenScaleValue(0.5f);
    Step();
    EXPECT_EQ(TextOf(Texts::StageText), "1");
    EXPECT_EQ(TextOf(Texts::SellRVSecText), "30");
    EXPECT_EQ(TextOf(Texts::PickaxeRVSecText), "30");
    // The offer length grows by 15 s a level from a base of 30 s: the stored level 2 gives 2 * 15
    // + 30 = 60.
    EXPECT_EQ(TextOf(Texts::BagRVSecText), std::to_string(dm_->RewardDatas.RV_BagLevel * 15 + 30));
    EXPECT_EQ(TextOf(Texts::DiaText), std::to_string(dm_->Dia));
    EXPECT_FALSE(Shown(Buttons::GemButton));  // stage 0: revealed by the first gem
    EXPECT_FLOAT_EQ(dia->screenScaleValue(), 1.0f) << "the flying diamonds' canvas scale";
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:mini_video", "OpenAd:banner"}));
    EXPECT_TRUE(AD::isShowingHuTui);
    EXPECT_TRUE(HasEvent("app_home_show"));
    // Asks for the banner again while it is already open; the count must stay at one.
    AD::OpenBanner();
    EXPECT_EQ(CountCall("OpenAd:banner"), 1);
}

TEST_F(UIManagerHudTest, BoostButtonsTakeTapsFromATenthOfASecondAfterStart) {
    Build();
    RewardManager& rewards = AddRewardManager();
    Step();
    EXPECT_FALSE(ui_->button(Buttons::SellRVBtn)->interactable());
    Step(5);  // 0.1 s of game time passes during the sixth frame after start
    EXPECT_FALSE(ui_->button(Buttons::BagRVBtn)->interactable());
    // Five frames at 60 per second make about 0.083 s and the sixth reaches 0.1 s, so the buttons
    // are still dead after the fifth and live after this one.
    Step();
    for (Buttons b :
         {Buttons::SellRVBtn, Buttons::PickaxeRVBtn, Buttons::BagRVBtn, Buttons::RVFreeBtn})
        EXPECT_TRUE(ui_->button(b)->interactable()) << static_cast<int>(b);
    EXPECT_FALSE(rewards.IsRewardPlaying(RVType::BagSize));
    Tap(*ui_->button(Buttons::BagRVBtn));
    EXPECT_TRUE(rewards.IsRewardPlaying(RVType::BagSize)) << "its video played and granted it";
}

TEST_F(UIManagerHudTest, FromTheSecondStageTheGemButtonShowsAtStart) {
    // The stored stage number counts from 0 and the text from 1, so a stored 1 reads "2".
    PlayerPrefs::SetInt("StageNumber", 1);
    Build();
    Step();
    EXPECT_TRUE(Shown(Buttons::GemButton));
    EXPECT_EQ(TextOf(Texts::StageText), "2");
}

TEST_F(UIManagerHudTest, CountersAndProgressFollowTheData) {
    Start();
    dm_->Gold = 1234.0;
    dm_->Dia = 42;
    ui_->RefreshMoney();
    ui_->RefreshDiaText();
    ui_->SetProgress(0.25f);
    EXPECT_EQ(TextOf(Texts::MoneyText), Extensions::ToCurrencyString(1234.0));
    EXPECT_EQ(TextOf(Texts::DiaText), "42");
    EXPECT_FLOAT_EQ(ui_->image(Images::ProgressFill)->fillAmount(), 0.25f);
}

// What a player can do with an upgrade row: pay for it, take it for watching a video, or nothing.
enum class Row { Affordable, FreeByVideo, Locked };

TEST_F(UIManagerHudTest, EachUpgradeRowTakesExactlyOneOfItsThreeStates) {
    struct Case {
        int skill;  // 0 Power, 1 Bag, 2 Moving
        int step;
        int shownLevel;
        bool rich;
        bool videoReady;
        Row expected;
    };
    // The cases sit on both sides of each limit. With plenty of gold, Power is affordable at step
    // 18 and locked at 19, and Moving is affordable at 4 and locked at 5. Without gold, a Power
    // row at step 3 is locked at shown level 5 and free at 6, provided a video is ready. Moving
    // has no shown level: there the step decides, with 2 locked and 3 and 4 free.
    const Case cases[] = {
        {0, 0, 0, true, false, Row::Affordable},  {0, 18, 20, true, true, Row::Affordable},
        {0, 19, 20, true, true, Row::Locked},     {0, 3, 5, false, true, Row::Locked},
        {0, 3, 6, false, true, Row::FreeByVideo}, {0, 3, 6, false, false, Row::Locked},
        {1, 19, 25, true, true, Row::Locked},     {1, 4, 6, false, true, Row::FreeByVideo},
        {2, 2, 0, false, true, Row::Locked},      {2, 3, 0, false, true, Row::FreeByVideo},
        {2, 4, 0, false, true, Row::FreeByVideo}, {2, 5, 0, true, true, Row::Locked},
        {2, 4, 0, true, false, Row::Affordable},
    };
    const Buttons up[] = {Buttons::Skill_Power, Buttons::Skill_Bag, Buttons::Skill_Moving};
    const Buttons free[] = {Buttons::PowerFreeRVBtn, Buttons::BagFreeRVBtn,
                            Buttons::MovingFreeRVBtn};
    const Images arrow[] = {Images::PowerArrow, Images::BagArrow, Images::MovingArrow};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("skill " + std::to_string(c.skill) + " step " + std::to_string(c.step));
        auto& p = dm_->PlayerDatas;
        // All three steps are cleared so that nothing is left from the case before; the
        // conditional below then picks the one field that gets this case's step.
        p.PowerSkill = p.BagSkill = p.MovingSkill = 0;
        (c.skill == 0 ? p.PowerSkill : c.skill == 1 ? p.BagSkill : p.MovingSkill) = c.step;
        dm_->ShowSkillDatas.Show_PowerLevel = dm_->ShowSkillDatas.Show_BagSkill = c.shownLevel;
        // The two extremes settle whether the price can be paid, so the table needs no actual
        // prices.
        dm_->Gold = c.rich ? 1e30 : 0.0;
        sdk_->adReady = c.videoReady;
        ui_->RefreshUpgradeUI();
        engine::Button* b = ui_->button(up[c.skill]);
        auto* image = b->GetComponent<engine::Image>();
        switch (c.expected) {
            case Row::Affordable:
                EXPECT_TRUE(Shown(arrow[c.skill]));
                EXPECT_TRUE(b->interactable());
                EXPECT_TRUE(image->raycastTarget);
                EXPECT_FALSE(Shown(free[c.skill]));
                break;
            // The upgrade button stays interactable but stops catching taps, which lets them reach
            // the free button. The arrow is left unchecked because in this state it depends on the
            // state before, as the next test shows.
            case Row::FreeByVideo:
                EXPECT_TRUE(b->interactable());
                EXPECT_FALSE(image->raycastTarget);
                EXPECT_TRUE(Shown(free[c.skill]));
                break;
            case Row::Locked:
                EXPECT_FALSE(Shown(arrow[c.skill]));
                EXPECT_FALSE(b->interactable());
                EXPECT_FALSE(Shown(free[c.skill]));
                break;
        }
    }
}

// The arrow carries over from one refresh to the next: paying turns it on, the free state leaves
// it alone and the locked state turns it off. Shown level 6 is what lets the row turn free once
// the gold is gone.
TEST_F(UIManagerHudTest, ARowKeepsItsArrowWhenItTurnsFreeAndLosesItWhenLocked) {
    Start();
    dm_->ShowSkillDatas.Show_PowerLevel = 6;
    dm_->Gold = 1e9;
    ui_->RefreshUpgradeUI();
    EXPECT_TRUE(Shown(Images::PowerArrow));
    dm_->Gold = 0.0;
    ui_->RefreshUpgradeUI();
    EXPECT_TRUE(Shown(Images::PowerArrow));
    sdk_->adReady = false;
    ui_->RefreshUpgradeUI();
    EXPECT_FALSE(Shown(Images::PowerArrow));
}

TEST_F(UIManagerHudTest, APowerRowAtTheCapStillShowsItsPriceAndLevel) {
    Start();
    // Step 19 locks the row, as in the table above, yet its texts must still be written. The level
    // text takes the shown level, 23, and not the step.
    dm_->PlayerDatas.PowerSkill = 19;
    dm_->ShowSkillDatas.Show_PowerLevel = 23;
    ui_->RefreshUpgradeUI();
    EXPECT_EQ(TextOf(Texts::PowerPrice), Extensions::ToCurrencyString(dm_->GetSkillCost(0)));
    EXPECT_EQ(TextOf(Texts::PowerLevel), "等级 23");
    EXPECT_EQ(TextOf(Texts::BagLevel), "等级 " + std::to_string(dm_->ShowSkillDatas.Show_BagSkill));
    EXPECT_EQ(TextOf(Texts::MovingPrice), Extensions::ToCurrencyString(dm_->GetSkillCost(2)));
}

TEST_F(UIManagerHudTest, AnUpgradeIsBoughtByTapAndAFreeOneByVideo) {
    Start();
    ui_->ShowUpgradeSet();
    // The first Power step costs 33, so the tap must leave 67.
    dm_->Gold = 100.0;
    ui_->RefreshUpgradeUI();
    Tap(*ui_->button(Buttons::Skill_Power));
    EXPECT_EQ(dm_->PlayerDatas.PowerSkill, 1);
    EXPECT_DOUBLE_EQ(dm_->Gold, 100.0 - 33.0);

    dm_->Gold = 0.0;
    // Step 3 without gold makes the Moving row free. The video then raises the step to 4 and takes
    // no gold.
    dm_->PlayerDatas.MovingSkill = 3;
    ui_->RefreshUpgradeUI();
    ASSERT_TRUE(Shown(Buttons::MovingFreeRVBtn));
    sdk_->calls.clear();
    Tap(*ui_->button(Buttons::MovingFreeRVBtn));
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenAd:upgrade_dj_mfzs"}));
    EXPECT_EQ(dm_->PlayerDatas.MovingSkill, 4);
    EXPECT_DOUBLE_EQ(dm_->Gold, 0.0);

    // Step 4 is still offered for a video, so the button can be tapped again; a failed video must
    // grant nothing.
    sdk_->adResult = Nuvo::ADResult::Failed;
    Tap(*ui_->button(Buttons::MovingFreeRVBtn));
    EXPECT_EQ(dm_->PlayerDatas.MovingSkill, 4);
}

TEST_F(UIManagerHudTest, TheUpgradePanelSwapsTheAdsAndAsksForAnInterstitialAfterTheTutorial) {
    // Marks the tutorial as done, without which the interstitial checked below is not expected.
    PlayerPrefs::SetInt("Guide", 1);
    Start();
    sdk_->calls.clear();
    ui_->ShowUpgradeSet();
    EXPECT_TRUE(ui_->_upgradeSet->gameObject().activeSelf());
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"CloseAd:mini_video", "OpenYsAd:load_msg"}));
    // The interstitial is due between 1.2 and 1.3 s after the panel opens, so it must be absent at
    // the first check and requested exactly once at the second.
    Seconds(1.2f);
    EXPECT_EQ(CountCall("OpenAd:level_fail"), 0);
    Seconds(0.1f);
    EXPECT_EQ(CountCall("OpenAd:level_fail"), 1);
    sdk_->calls.clear();
    Tap(*ui_->button(Buttons::SkillSetExitBtn));
    EXPECT_FALSE(ui_->_upgradeSet->gameObject().activeSelf());
    // The order counts in this comparison: closing opens the corner ad first and then closes the
    // panel's ad, whereas opening the panel closes first.
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"OpenYsAd:mini_video", "CloseAd:load_msg"}));
}

TEST_F(UIManagerHudTest, ACountdownSwapsTheCaptionOnceAndItsEndWritesTheOfferLength) {
    Start();
    // The caption is reached by position, as the button's second child, so reordering the button's
    // children breaks this test.
    engine::GameObject& caption =
        ui_->button(Buttons::SellRVBtn)->transform().GetChild(1)->gameObject();
    ASSERT_TRUE(caption.activeSelf());
    ui_->SetTimerText(RVType::Sell, 12);
    // A countdown sends its text again and again; the repeat must not swap the caption back.
    ui_->SetTimerText(RVType::Sell, 12);
    EXPECT_TRUE(Shown(Texts::SellTimeText));
    EXPECT_FALSE(caption.activeSelf());
    EXPECT_EQ(TextOf(Texts::SellTimeText), "12");
    // The level changes while the countdown runs, so the caption can read 60 instead of the 30
    // from the start only if the length is worked out anew when the countdown ends.
    dm_->RewardDatas.RV_SellLevel = 2;
    ui_->OffTimerText(RVType::Sell);
    EXPECT_FALSE(Shown(Texts::SellTimeText));
    EXPECT_TRUE(caption.activeSelf());
    EXPECT_EQ(TextOf(Texts::SellRVSecText), "60");
    ui_->SetTimerText(RVType::Skate, 5);  // the skate has no countdown
    EXPECT_FALSE(Shown(Texts::SellTimeText));
}

TEST_F(UIManagerHudTest, TheOwnedSkateReadsInfAndCannotBeTapped) {
    Start();
    ui_->ShowSkateOwnedUI();
    EXPECT_EQ(TextOf(Texts::SkateTimeText), "INF");
    EXPECT_TRUE(Shown(Texts::SkateTimeText));
    EXPECT_FALSE(Shown(Texts::For5MinText));
    EXPECT_FALSE(ui_->button(Buttons::SkateBtn)->interactable());
    Seconds(0.2f);
    // The speed text is dimmed to an alpha of 100 out of 255, about 0.39, and must still be so
    // after 0.2 s.
    EXPECT_NEAR(ui_->text(Texts::SpeedText)->color.a, 100.0f / 255.0f, 1e-6f);
}

TEST_F(UIManagerHudTest, ClosingThePanelAtStepFiveEndsTheGuideAndHidesTheBannerLater) {
    Start();
    ui_->showGuide1();
    EXPECT_TRUE(Shown(Images::Guide));
    EXPECT_EQ(TextOf(Texts::GuideText), "前往矿区挖矿");
    ui_->showGuide3();
    // Closing the panel moves the guide on only at step 5. At step 3 the index stays 3; at step 5
    // it jumps to 6 and the closing text appears.
    ui_->CloseUpgradeSet();
    EXPECT_EQ(ui_->guideIndex, 3);
    ui_->showGuide5();
    ui_->CloseUpgradeSet();
    EXPECT_EQ(ui_->guideIndex, 6);
    EXPECT_EQ(TextOf(Texts::GuideText), "继续挖矿，早日致富！");
    // On disk at once: a game that dies now must not wipe the first play at the next launch.
    store_.Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Guide"), 1);
    // 9.9 s and then 10.1 s after the closing text: the banner goes away about ten seconds after
    // the guide ends.
    Seconds(9.9f);
    EXPECT_TRUE(Shown(Images::Guide));
    Seconds(0.2f);
    EXPECT_FALSE(Shown(Images::Guide));
}

}  // namespace

namespace {

// The colour drawn at the middle of a graphic: its sprite's middle texel times its colour
// and tint (white for a graphic without a sprite).
engine::Vec4 DrawnAtMiddle(const engine::Graphic& g) {
    engine::Vec4 texel(1.0f);
    // The cast gives null for graphics that are not images, such as texts, so these keep the white
    // texel and yield their colour and tint alone.
    const auto* image = dynamic_cast<const engine::Image*>(&g);
    if (image && image->sprite && image->sprite->texture) {
        engine::Texture& t = *image->sprite->texture;
        t.Paint();  // as the renderer does before it first draws it
        // Integer halves pick the middle texel, so a width of 65 gives column 32. The bytes are
        // scaled to 0..1 before the product: 128 under a colour of 0.5 comes out at about 0.25.
        const std::uint8_t* p = t.Pixel(t.width / 2, t.height / 2);
        texel = engine::Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    return texel * g.drawColor();
}

// Compares neighbouring channels only, so red and blue may lie almost 0.16 apart: (0.50, 0.56,
// 0.62) passes. Brightness and alpha play no part, so white passes too and darkness needs a check
// of its own.
bool Greyish(engine::Vec4 c) {
    return std::abs(c.r - c.g) < 0.08f && std::abs(c.g - c.b) < 0.08f;
}

}  // namespace

// With 26 gold against prices of 33 and more, and no video, every card is locked: its face
// and its price tag are drawn grey and darker than an affordable card's, and every part of
// it is dimmed. A tap on a locked card shakes it and flashes the price, and buys nothing.
TEST_F(UIManagerHudTest, ALockedCardIsDrawnGreyAndATapOnItShakesItWithoutBuying) {
    Start();
    sdk_->adReady = false;
    ui_->ShowUpgradeSet();
    const Buttons cards[] = {Buttons::Skill_Power, Buttons::Skill_Bag, Buttons::Skill_Moving};
    // Finds the tag by name, the card's own name followed by "PriceTag", so renaming either object
    // breaks the lookup.
    auto priceTag = [this](engine::Button* card) {
        return world_->Find(card->gameObject().name + "PriceTag")->GetComponent<engine::Image>();
    };

    // The first round makes every card affordable and records its face colour, which gives the
    // locked round something to be darker than.
    dm_->Gold = 1e9;
    ui_->RefreshUpgradeUI();
    Step();
    std::vector<engine::Vec4> affordableFace;
    for (Buttons b : cards) {
        engine::Button* card = ui_->button(b);
        const engine::Vec4 tag = DrawnAtMiddle(*priceTag(card));
        EXPECT_GT(tag.g, tag.r + 0.2f) << "an affordable price tag is green";
        affordableFace.push_back(DrawnAtMiddle(*card->GetComponent<engine::Image>()));
    }

    dm_->Gold = 26.0;
    ui_->RefreshUpgradeUI();
    Step();
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Button* card = ui_->button(cards[i]);
        ASSERT_FALSE(card->interactable());
        const engine::Vec4 face = DrawnAtMiddle(*card->GetComponent<engine::Image>());
        const engine::Vec4 tag = DrawnAtMiddle(*priceTag(card));
        EXPECT_TRUE(Greyish(face) && Greyish(tag)) << "card " << i;
        EXPECT_FLOAT_EQ(face.a, 1.0f) << "card " << i << ": a locked card stays opaque";
        EXPECT_LT(face.r, affordableFace[i].r - 0.2f) << "card " << i;
        // Inactive parts are included. The drawn red must stay below 70% of the part's own colour
        // plus 0.01, so a white part may reach at most 0.71; the 0.01 lets a part without any red
        // pass.
        for (engine::Graphic* g : card->gameObject().GetComponentsInChildren<engine::Graphic>(true))
            EXPECT_LT(g->drawColor().r, g->color.r * 0.7f + 0.01f) << g->gameObject().name;
    }

    engine::Button* power = ui_->button(Buttons::Skill_Power);
    auto* rect = power->GetComponent<engine::RectTransform>();
    // Taken before the tap, as both the width of the shake and the return to rest are measured
    // from here.
    const engine::Vec2 rest = rect->anchoredPosition();
    Tap(*power);
    float widest = 0.0f;
    // Read straight after the tap, while the flash is on. The text's green rests at 1.0, so a
    // value under 0.5 means that it has turned colour.
    bool flashed = ui_->text(Texts::PowerPrice)->color.g < 0.5f;
    // Measures before each step, so the frame right after the tap counts too. Thirty frames, half
    // a second, must be enough for the shake to finish.
    for (int f = 0; f < 30; ++f) {
        widest = std::max(widest, std::abs(rect->anchoredPosition().x - rest.x));
        Step();
    }
    EXPECT_TRUE(flashed);
    EXPECT_GT(widest, 5.0f);
    // An exact comparison: a shake that ended slightly off would let the card drift further with
    // every tap.
    EXPECT_EQ(rect->anchoredPosition(), rest);
    EXPECT_FLOAT_EQ(ui_->text(Texts::PowerPrice)->color.g, 1.0f);
    EXPECT_EQ(dm_->PlayerDatas.PowerSkill, 0);
    EXPECT_DOUBLE_EQ(dm_->Gold, 26.0);
}

// Nothing of the world shows through the HUD: every image it shows is drawn opaque (a
// greyed button too, as the owned skate's is), and the pills behind the counters, the
// progress bar and the skate button are solid in their middle, so that a zone's sign
// passing under them stays under them.
TEST_F(UIManagerHudTest, TheHudIsSolidSoTheWorldsSignsStayUnderIt) {
    Start();
    ui_->ShowSkateOwnedUI();
    Seconds(0.5f);
    ASSERT_FALSE(ui_->button(Buttons::SkateBtn)->interactable());
    int checked = 0;
    for (engine::Image* image : ui_->gameObject().GetComponentsInChildren<engine::Image>()) {
        // Images in hidden branches, and those made fully transparent on purpose, draw nothing and
        // cannot let the world show through.
        if (!image->gameObject().activeInHierarchy() || image->color.a == 0.0f) continue;
        // This looks at colour times tint only, not at the sprite's own pixels; the named pills
        // further down have their middle texel checked as well.
        EXPECT_GE(image->drawColor().a, 0.99f) << image->gameObject().name;
        ++checked;
    }
    // Keeps the loop from passing for lack of images to look at.
    EXPECT_GT(checked, 20);
    for (const char* name : {"MoneyPanel", "DiaPanel", "ProgressBar", "SkateBtn"}) {
        engine::GameObject* go = world_->Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_GE(DrawnAtMiddle(*go->GetComponent<engine::Image>()).a, 0.99f) << name;
    }
}

// A running boost's countdown (bright yellow digits) sits on a dark, solid plate, so that it
// reads over any ground; with no boost running the offer caption covers the plate.
TEST_F(UIManagerHudTest, ARunningCountdownSitsOnADarkPlate) {
    Start();
    // The two arrays go together by index: entry i of one is the text that shows the countdown of
    // entry i of the other.
    const Texts counts[] = {Texts::SellTimeText, Texts::PickaxeTimeText, Texts::BagTimeText};
    const RVType types[] = {RVType::Sell, RVType::PickaxeSize, RVType::BagSize};
    for (int i = 0; i < 3; ++i) {
        ui_->SetTimerText(types[i], 12);
        Step();
        const engine::Vec2 at = ScreenCentre(*ui_->text(counts[i]));
        bool plate = false;
        // The plate is looked for by place and colour, not by name: any visible image that covers
        // the middle of the digits will do.
        for (engine::Image* image : ui_->gameObject().GetComponentsInChildren<engine::Image>()) {
            if (!image->gameObject().activeInHierarchy()) continue;
            const auto c = image->GetComponent<engine::RectTransform>()->GetWorldCorners();
            // Corners 0 and 2 lie opposite each other and hold the smallest and largest x and y,
            // so these two are enough to tell whether the point is inside.
            if (at.x < c[0].x || at.x > c[2].x || at.y < c[0].y || at.y > c[2].y) continue;
            const engine::Vec4 drawn = DrawnAtMiddle(*image);
            // Dark means that the three channels add up to less than 0.9, an average under 0.3: a
            // grey of 0.2 sums to 0.6 and passes, one of 0.4 sums to 1.2 and does not. The alpha
            // limit rules out a faint shade that bright ground would shine through.
            if (drawn.a > 0.85f && drawn.r + drawn.g + drawn.b < 0.9f) plate = true;
        }
        EXPECT_TRUE(plate) << "countdown " << i;
    }
}
