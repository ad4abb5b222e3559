/*
 * Builds the widget tree of the game scene in code: Build makes the canvas root, lets each part
 * add its widgets under it, then adds the UIManager with the two ad frames. The local helpers
 * assemble round buttons, counter pills and boost buttons from CanvasKit pieces. Creation order is
 * the drawing order and also fixes the child indices that some code looks up, so moving a call can
 * change what covers what or which child is found.
 */
#include "game/ui/GameCanvas.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ui/BoneCountLabel.h"
#include "game/ui/CanvasKit.h"
#include "game/ui/GameCanvasParts.h"
#include "game/ui/HudArt.h"
#include "game/ui/StageClearBanner.h"
#include "game/ui/UIManager.h"

using namespace engine;
using namespace canvas_kit;
using namespace GameCanvas::parts;

namespace GameCanvas {

GameObject* Build(World& world) {
    // Components wake when this scope ends, not when they are added. The UIManager therefore finds
    // its two frames, and BoneCountLabel its text, although they are assigned after AddComponent.
    World::BuildScope scope(world);
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = Vec2(1080.0f, 1920.0f);
    canvas->matchWidthOrHeight = 0.0f;  // portrait: the width is fixed, taller phones see more
    root->AddComponent<GraphicRaycaster>();

    parts::BuildJoystick(*root);
    parts::BuildHud(*root);
    parts::BuildUpgradePanel(*root);
    // The ad frames come before the boost, settings and shop popups, so an open popup is drawn
    // over them.
    GameObject* cornerAd = parts::BuildCornerAdFrame(*root);
    GameObject* messageAd = parts::BuildMessageAdFrame(*root);
    parts::BuildRVPopup(*root);
    parts::BuildSettingPopup(*root);
    parts::BuildShopRoots(*root);
    parts::BuildOverlays(*root);
    parts::BuildExitPanel(*root);
    parts::BuildTestPanel(*root);

    auto* ui = root->AddComponent<UIManager>();
    ui->adHt = cornerAd->GetComponent<RectTransform>();
    ui->CommonMsg = messageAd->GetComponent<RectTransform>();
    return root;
}

}  // namespace GameCanvas

namespace GameCanvas::parts {
namespace {

// Anchors run from 0 at the left and bottom to 1 at the right and top, so offsets from a top
// corner into the screen have a negative y, and from the right edge a negative x.
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};

// A round HUD button with an icon and a caption under it.
Button* RoundButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                    float size, std::shared_ptr<Sprite> icon, Vec4 top, Vec4 bottom) {
    Button* b = AddButton(parent, name, {anchor, position, Vec2(size), Vec2(0.5f)},
                          HudArt::Panel(Vec2(size), size * 0.3f, top, bottom, 6.0f, kWhite));
    // The icon has to be the first child: BoostButton fetches it with GetChild(0). It sits 6 units
    // above the button's centre, an offset that the countdown plate has to take back.
    Icon(b->gameObject(), name + "Icon", {Vec2(0.5f), Vec2(0.0f, 6.0f), Vec2(size * 0.66f)},
         std::move(icon));
    return b;
}

// A counter pill: icon at the left, value text to its right.
void Counter(GameObject& root, const char* name, const char* textName, Vec2 position,
             std::shared_ptr<Sprite> icon) {
    // The pivot is the top left corner, so `position` is the pill's corner and not its centre.
    // With 96 units of height, the pill at -40 ends at -136 and the next one can start at -150.
    GameObject* pill = Element(root, name, {kTopLeft, position, Vec2(340.0f, 96.0f), Vec2(0, 1)});
    AddImage(*pill, HudArt::Panel(Vec2(340.0f, 96.0f), 48.0f, kShade, kShade));
    Icon(*pill, std::string(name) + "Icon", {Vec2(0.0f, 0.5f), Vec2(48.0f, 0.0f), Vec2(104.0f)},
         std::move(icon));
    // The value is 220 wide around x = 216, so it starts at 106, just past the icon, which ends at
    // 48 + 52 = 100.
    Label(*pill, textName, {Vec2(0.0f, 0.5f), Vec2(216.0f, 0.0f), Vec2(220.0f, 90.0f)}, "0", 54,
          kWhite, TextAnchor::MiddleLeft);
}

// A boost button: icon, then (second child) the offer caption holding the offer seconds,
// then the countdown shown while the boost runs.
void BoostButton(GameObject& root, const char* name, RVType type, float y, const char* offerText,
                 const char* timeText) {
    Button* b = RoundButton(root, name, kTopLeft, Vec2(100.0f, y), 150.0f, HudArt::BoostIcon(type),
                            kOrange, kOrangeLow);
    b->SetInteractable(false);  // the HUD allows the boosts a moment after start
    GameObject* caption = Element(b->gameObject(), std::string(name) + "Offer",
                                  {Vec2(0.5f, 0.0f), Vec2(0.0f, -4.0f), Vec2(150.0f, 52.0f)});
    AddImage(*caption, HudArt::Panel(Vec2(150.0f, 52.0f), 26.0f, kGreen, kGreenLow));
    Icon(*caption, "Video", {Vec2(0.0f, 0.5f), Vec2(28.0f, 0.0f), Vec2(44.0f)},
         HudArt::VideoIcon());
    Label(*caption, offerText, {Vec2(0.5f), Vec2(20.0f, 0.0f), Vec2(60.0f, 48.0f)}, "30", 34);
    Label(*caption, "Seconds", {Vec2(0.5f), Vec2(56.0f, 0.0f), Vec2(40.0f, 48.0f)}, "秒", 28);
    // A dark plate under the countdown, so the digits read over any ground. It hangs under
    // the icon (the first child, drawn before the caption), so the offer caption covers it
    // whenever no boost runs and the countdown is hidden.
    GameObject& icon = b->transform().GetChild(0)->gameObject();
    // Counted from the icon's centre: 6 down to the button's centre, 75 (half of 150) to its
    // bottom edge, and the countdown's own 4 below that, -85 in all. A change of the button's size
    // or the icon's lift must be repeated here.
    const Vec2 plateAt(0.0f, -4.0f - 75.0f - 6.0f);  // the countdown's place, from the icon
    AddImage(
        *Element(icon, std::string(name) + "TimePlate", {Vec2(0.5f), plateAt, Vec2(150.0f, 52.0f)}),
        HudArt::Panel(Vec2(150.0f, 52.0f), 26.0f, kPlate, kPlate, 4.0f, kYellowText));
    // It shares place and size with the offer caption and is drawn after it, so the caption has to
    // be hidden while the countdown shows.
    Text* countdown =
        Label(b->gameObject(), timeText, {Vec2(0.5f, 0.0f), Vec2(0.0f, -4.0f), Vec2(150.0f, 52.0f)},
              "0", 40, kYellowText);
    countdown->gameObject().SetActive(false);
}

}  // namespace

void BuildJoystick(GameObject& root) {
    GameObject* base =
        Element(root, "JoystickBG", {Vec2(0.0f), Vec2(540.0f, 400.0f), Vec2(340.0f)});
    AddImage(*base, HudArt::Ring(Vec4(1.0f, 1.0f, 1.0f, 0.8f), 0.16f));
    GameObject* knob = Element(*base, "Joystick", {Vec2(0.5f), Vec2(0.0f), Vec2(150.0f)});
    AddImage(*knob,
             HudArt::Disc(Vec4(1.0f, 1.0f, 1.0f, 0.92f), Vec4(0.6f, 0.75f, 0.9f, 1.0f), 0.12f));
    // Ring and knob are switched off separately, so showing the stick takes activating both; the
    // ring alone would appear without its knob.
    base->SetActive(false);
    knob->SetActive(false);
}

void BuildHud(GameObject& root) {
    Counter(root, "MoneyPanel", "MoneyText", Vec2(30.0f, -40.0f), HudArt::CoinIcon());
    Counter(root, "DiaPanel", "DiaText", Vec2(30.0f, -150.0f), HudArt::DiamondIcon());

    // Stage number over its progress bar, at the top centre.
    GameObject* stage =
        Element(root, "StagePanel",
                {Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(300.0f, 180.0f), Vec2(0.5f, 1.0f)});
    GameObject* badge =
        Element(*stage, "StageBadge", {Vec2(0.5f, 1.0f), Vec2(0.0f, -56.0f), Vec2(230.0f, 112.0f)});
    AddImage(*badge, HudArt::Panel(Vec2(230.0f, 112.0f), 40.0f, kBlue, kBlueLow, 6.0f, kWhite));
    Label(*badge, "StageTitle", {Vec2(0.5f), Vec2(-48.0f, 0.0f), Vec2(110.0f, 90.0f)}, "关卡", 40);
    Label(*badge, "StageText", {Vec2(0.5f), Vec2(54.0f, 0.0f), Vec2(100.0f, 90.0f)}, "1", 60,
          kYellowText);
    GameObject* bar =
        Element(*stage, "ProgressBar", {Vec2(0.5f, 0.0f), Vec2(0.0f, 24.0f), Vec2(300.0f, 40.0f)});
    AddImage(*bar, HudArt::Panel(Vec2(300.0f, 40.0f), 20.0f, kShade, kShade));
    // The empty place only supplies defaults. Stretch then replaces anchors, size and position but
    // keeps the centred pivot, which its zero position relies on. The inset of 5 on each side
    // turns the 300 by 40 bar into the 290 by 30 of the fill's art.
    GameObject* fillObject = Element(*bar, "ProgressFill", {});
    Stretch(fillObject->GetComponent<RectTransform>(), 5.0f);
    auto* fill =
        AddImage(*fillObject, HudArt::Panel(Vec2(290.0f, 30.0f), 15.0f, kGreen, kGreenLow));
    // Progress is shown through the fill amount, from 0 to 1, while the rectangle keeps its full
    // size.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.0f);
    // The stage's bones beside the bar: placed of the case's three.
    GameObject* bones =
        Element(*stage, "BoneCount", {Vec2(1.0f, 0.0f), Vec2(62.0f, 44.0f), Vec2(110.0f, 50.0f)});
    AddImage(*Element(*bones, "BoneCountPlate", {Vec2(0.5f), Vec2(0.0f), Vec2(110.0f, 50.0f)}),
             HudArt::Panel(Vec2(110.0f, 50.0f), 25.0f, kShade, kShade));
    Text* boneText = Label(*bones, "BoneCountText", {Vec2(0.5f), Vec2(0.0f), Vec2(104.0f, 48.0f)},
                           "0/3", 36, kWhite);
    bones->AddComponent<BoneCountLabel>()->text = boneText;

    // Right column: settings, shop, gem view, skate.
    RoundButton(root, "SettingBtn", kTopRight, Vec2(-95.0f, -95.0f), 120.0f, HudArt::SettingIcon(),
                kGrey, kGreyLow);
    // The column is spaced to fit the captions. The shop button ends at -330 and its caption at
    // -358, just above the gem button's top at -360; the skate button's upper caption starts at
    // -504, just below the gem button's end at -500.
    Button* shop = RoundButton(root, "SkinShopBtn", kTopRight, Vec2(-95.0f, -260.0f), 140.0f,
                               HudArt::ShopIcon(), kBlue, kBlueLow);
    Label(shop->gameObject(), "ShopCaption",
          {Vec2(0.5f, 0.0f), Vec2(0.0f, -6.0f), Vec2(140.0f, 44.0f)}, "商店", 34);
    Button* gem =
        RoundButton(root, "GemButton", kTopRight, Vec2(-95.0f, -430.0f), 140.0f, HudArt::GemIcon(),
                    Vec4(0.85f, 0.5f, 1.0f, 1.0f), Vec4(0.55f, 0.25f, 0.85f, 1.0f));
    gem->gameObject().SetActive(false);  // revealed from the second stage on

    Button* skate = RoundButton(root, "SkateBtn", kTopRight, Vec2(-95.0f, -600.0f), 140.0f,
                                HudArt::SkateIcon(), kOrange, kOrangeLow);
    Label(skate->gameObject(), "SpeedText",
          {Vec2(0.5f, 1.0f), Vec2(0.0f, 4.0f), Vec2(140.0f, 44.0f)}, "加速", 34);
    Label(skate->gameObject(), "For5MinText",
          {Vec2(0.5f, 0.0f), Vec2(0.0f, -6.0f), Vec2(140.0f, 44.0f)}, "5分钟", 32);
    // Lies exactly on "For5MinText", so only one of the two should be active at a time; the offer
    // is the one that starts visible.
    Text* skateTime =
        Label(skate->gameObject(), "SkateTimeText",
              {Vec2(0.5f, 0.0f), Vec2(0.0f, -6.0f), Vec2(140.0f, 44.0f)}, "", 36, kYellowText);
    skateTime->gameObject().SetActive(false);

    // Left column: the three boosts.
    BoostButton(root, "SellRVBtn", RVType::Sell, -330.0f, "SellRVSecText", "SellTimeText");
    BoostButton(root, "PickaxeRVBtn", RVType::PickaxeSize, -520.0f, "PickaxeRVSecText",
                "PickaxeTimeText");
    BoostButton(root, "BagRVBtn", RVType::BagSize, -710.0f, "BagRVSecText", "BagTimeText");

    // The tutorial banner under the stage panel.
    GameObject* guide =
        Element(root, "Guide",
                {Vec2(0.5f, 1.0f), Vec2(0.0f, -250.0f), Vec2(620.0f, 100.0f), Vec2(0.5f, 1.0f)});
    AddImage(*guide, HudArt::Panel(Vec2(620.0f, 100.0f), 40.0f, kCream, kCreamLow, 6.0f, kFrame));
    Label(*guide, "GuideText", {Vec2(0.5f), Vec2(0.0f), Vec2(580.0f, 90.0f)}, "", 46, kInk);
    guide->SetActive(false);

    // The stage-clear banner in the upper middle, over the walk into the next stage.
    GameObject* clear = Element(root, "StageClearBanner",
                                {Vec2(0.5f, 1.0f), Vec2(0.0f, -560.0f), Vec2(640.0f, 170.0f)});
    // The banner component sits on a parent without an image that stays active, while the face and
    // the sparks below it start hidden. Deactivating the parent instead would switch the component
    // off with them.
    auto* banner = clear->AddComponent<StageClearBanner>();
    GameObject* face =
        Element(*clear, "StageClearFace", {Vec2(0.5f), Vec2(0.0f), Vec2(640.0f, 170.0f)});
    AddImage(*face, HudArt::Panel(Vec2(640.0f, 170.0f), 70.0f, kOrange, kOrangeLow, 8.0f, kWhite));
    banner->title = Label(*face, "StageClearText", {Vec2(0.5f), Vec2(0.0f), Vec2(600.0f, 150.0f)},
                          "", 84, kWhite);
    face->SetActive(false);
    // Every third spark is large (0, 3, 6 and 9) and the odd ones are gems, so both looks come in
    // both sizes: 0 is a large disc, 3 a large gem. Created after the face, they are drawn over
    // it, and all start at its centre.
    for (int i = 0; i < 12; ++i) {
        Image* spark = Icon(*clear, "StageClearSpark" + std::to_string(i),
                            {Vec2(0.5f), Vec2(0.0f), Vec2(i % 3 ? 46.0f : 70.0f)},
                            i % 2 ? HudArt::GemIcon() : HudArt::Disc(kYellowText, kWhite, 0.25f));
        spark->gameObject().SetActive(false);
        banner->sparks.emplace_back(spark);
    }
}

}  // namespace GameCanvas::parts
