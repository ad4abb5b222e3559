// The popups and overlays of the game canvas: the boost offer, the settings with their three
// switches and legal links, the two shop popups with their carousels, the ad frames, the
// touch blocker and the loading panel.
#include <memory>
#include <string>
#include <utility>

#include "game/art/Icons.h"
#include "game/ui/CanvasKit.h"
#include "game/ui/GameCanvasParts.h"
#include "game/ui/HatShopPopup.h"
#include "game/ui/HudArt.h"
#include "game/ui/PickaxeShopPopup.h"
#include "game/ui/UIManager.h"

using namespace engine;
using namespace canvas_kit;

namespace GameCanvas::parts {
namespace {

// The centred item of a shop stands this far above the panel's centre.
constexpr float kShopItemY = 160.0f;

// Makes the framed panel, with a title band if `title` is not null, and returns it still active,
// so the caller hides it once it is filled. The panel's image catches taps, which keeps a tap
// beside its buttons from reaching the HUD underneath.
GameObject* PopupPanel(GameObject& root, const char* name, Vec2 size, Vec2 position,
                       const char* title) {
    GameObject* popup = Element(root, name, {Vec2(0.5f), position, size});
    AddImage(*popup, HudArt::Panel(size, 56.0f, kCream, kCreamLow, 10.0f, kFrame), Vec4(1.0f),
             true);
    if (title) {
        GameObject* band = Element(*popup, std::string(name) + "Band",
                                   {Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f),
                                    Vec2(size.x - 120.0f, 110.0f), Vec2(0.5f, 1.0f)});
        AddImage(*band, HudArt::Panel(Vec2(size.x - 120.0f, 110.0f), 44.0f, kOrange, kOrangeLow));
        Label(*band, std::string(name) + "Title",
              {Vec2(0.5f), Vec2(0.0f), Vec2(size.x - 160.0f, 100.0f)}, title, 56);
    }
    return popup;
}

// A switch: its own image draws one state and its first child, the indicator, covers it
// with the other. The indicator draws the on state for sound and haptics and the off state
// for music.
void Switch(GameObject& popup, const char* name, const char* caption, float y, bool indicatorOn) {
    GameObject* row = Element(popup, std::string(name) + "Row",
                              {Vec2(0.5f), Vec2(0.0f, y), Vec2(640.0f, 120.0f)});
    Label(*row, std::string(name) + "Caption",
          {Vec2(0.0f, 0.5f), Vec2(130.0f, 0.0f), Vec2(240.0f, 100.0f)}, caption, 48, kInk,
          TextAnchor::MiddleLeft);
    // The track gets the opposite state of the indicator, so that toggling the indicator alone
    // flips the picture.
    Button* b =
        AddButton(*row, name, {Vec2(0.5f), Vec2(UIManager::kAudioOnX, 0.0f), Vec2(190.0f, 84.0f)},
                  HudArt::SwitchTrack(!indicatorOn));
    GameObject* indicator = Element(b->gameObject(), std::string(name) + "Indicator", {});
    Stretch(indicator->GetComponent<RectTransform>());
    AddImage(*indicator, HudArt::SwitchTrack(indicatorOn));
    // The indicator starts visible only where it draws the on state. For sound it covers the off
    // track with on; for music the off indicator is hidden and the on track shows. Either way the
    // switch starts out looking on.
    indicator->SetActive(indicatorOn);
}

// Both links share one row at y = -250. Being 300 wide and centred at -170 and 170, they leave a
// gap of 40 between them.
void LinkButton(GameObject& popup, const char* name, const char* caption, float x) {
    const Vec2 size(300.0f, 80.0f);
    Button* b = AddButton(popup, name, {Vec2(0.5f), Vec2(x, -250.0f), size},
                          HudArt::Panel(size, 40.0f, kWhite, kCreamLow, 4.0f, kBlue));
    Label(b->gameObject(), std::string(name) + "Caption", {Vec2(0.5f), Vec2(0.0f), size}, caption,
          38, kBlueLow);
}

// What differs between the two shops; BuildShop lays out everything else alike. The prefix starts
// the name of each widget below the root, so the two shops' widgets can be told apart by name.
struct ShopLook {
    const char* root;    // the Images member
    const char* prefix;  // of its widgets' names
    const char* title;
    const char* otherCaption;                    // the button to the other shop
    std::shared_ptr<engine::Texture> otherIcon;  // ... and its icon
};

// A null texture gives a null sprite instead of a sprite without a picture.
std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // The name is read before the move in the next statement, which leaves `texture` null.
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    return sprite;
}

// One option of the buy button, over its whole face: an icon, then the caption.
void BuyOption(GameObject& buy, const std::string& name, std::shared_ptr<Sprite> icon,
               const std::string& caption) {
    // Each option is stretched over the whole button, so the two lie on top of each other and only
    // one can be active for the caption to be readable.
    GameObject* option = Element(buy, name, {});
    Stretch(option->GetComponent<RectTransform>());
    Icon(*option, name + "Icon", {Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(90.0f)},
         std::move(icon));
    Label(*option, name + "Text", {Vec2(0.5f), Vec2(45.0f, 0.0f), Vec2(320.0f, 130.0f)}, caption,
          56);
}

Button* Arrow(GameObject& panel, const std::string& name, float x, float turn) {
    Button* b = AddButton(panel, name, {Vec2(0.5f), Vec2(x, kShopItemY), Vec2(100.0f)},
                          HudArt::UpArrowIcon());
    // The art points up. A turn of -90 degrees makes it point right and 90 makes it point left, so
    // one picture serves both arrows.
    b->transform().SetLocalRotation(Euler(0.0f, 0.0f, turn));
    return b;
}

// The shop popup's widgets in the order its component reads them (see ItemShopPopup): the
// root with the panel art, a body, the panel and its children.
template <class Shop>
void BuildShop(GameObject& root, const ShopLook& look) {
    const Vec2 size(980.0f, 1280.0f);
    const std::string p = look.prefix;
    // Root, body, panel and view all cover the same 980 by 1280 area. The extra levels are there
    // for the component, which finds its widgets by their place in this tree, so a level must not
    // be dropped even though it draws nothing.
    GameObject* popup = Element(root, look.root, {Vec2(0.5f), Vec2(0.0f, 120.0f), size});
    AddImage(*popup, HudArt::Panel(size, 56.0f, kCream, kCreamLow, 10.0f, kFrame), Vec4(1.0f),
             true);
    GameObject* body = Element(*popup, p + "Body", {});
    Stretch(body->GetComponent<RectTransform>());
    GameObject* panel = Element(*body, p + "Panel", {});
    Stretch(panel->GetComponent<RectTransform>());

    GameObject* band =
        Element(*panel, p + "Band",
                {Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(760.0f, 110.0f), Vec2(0.5f, 1.0f)});
    AddImage(*band, HudArt::Panel(Vec2(760.0f, 110.0f), 44.0f, kOrange, kOrangeLow));
    Label(*band, p + "Title", {Vec2(0.5f), Vec2(0.0f), Vec2(700.0f, 100.0f)}, look.title, 56);

    // The strip's anchor lies kShopItemY − kStripY above the panel's centre, so the centred
    // item stands at kShopItemY.
    GameObject* view = Element(*panel, p + "View", {});
    Stretch(view->GetComponent<RectTransform>());
    // Dividing by size.y is right only because the view is stretched over the full popup height
    // without an inset. With a strip offset of 32, for example, the anchor would be 0.5 + 128 /
    // 1280 = 0.6, which is 128 above the centre, and the offset of 32 brings the item to 160.
    const float anchorY = 0.5f + (kShopItemY - ItemShopPopup::kStripY) / size.y;
    Element(*view, p + "Contents",
            {Vec2(0.5f, anchorY), Vec2(0.0f, ItemShopPopup::kStripY), Vec2(260.0f)});

    const Vec2 buySize(460.0f, 150.0f);
    Button* buy = AddButton(*panel, p + "BuyBtn", {Vec2(0.5f), Vec2(0.0f, -420.0f), buySize},
                            HudArt::Panel(buySize, 60.0f, kGreen, kGreenLow, 6.0f, kWhite));
    BuyOption(buy->gameObject(), p + "DiaOption", HudArt::DiamondIcon(), "0");
    BuyOption(buy->gameObject(), p + "VideoOption", HudArt::VideoIcon(), "免费获得");
    // Both options stay active below the hidden button, so whoever shows the button must also
    // choose between them.
    buy->gameObject().SetActive(false);

    Label(*panel, p + "InfoText", {Vec2(0.5f), Vec2(0.0f, -150.0f), Vec2(700.0f, 90.0f)}, "", 60,
          kInk);
    // Right is created before left, and that order counts as child order. The arrows are 100 wide
    // at 235 from the centre, so their inner edges at 185 stay clear of the 260 wide item slot,
    // which ends at 130.
    Arrow(*panel, p + "RightBtn", 235.0f, -90.0f);
    Arrow(*panel, p + "LeftBtn", -235.0f, 90.0f);

    const Vec2 otherSize(220.0f, 110.0f);
    // Fits under the buy button: that one ends at -420 - 75 = -495, this one reaches from -505 to
    // -615, and the panel's edge is at -640.
    Button* other =
        AddButton(*panel, p + "OtherShopBtn", {Vec2(0.5f), Vec2(-330.0f, -560.0f), otherSize},
                  HudArt::Panel(otherSize, 44.0f, kBlue, kBlueLow, 4.0f, kWhite));
    Icon(other->gameObject(), p + "OtherShopIcon",
         {Vec2(0.0f, 0.5f), Vec2(60.0f, 0.0f), Vec2(90.0f)}, SpriteOf(look.otherIcon));
    Label(other->gameObject(), p + "OtherShopText",
          {Vec2(0.5f), Vec2(40.0f, 0.0f), Vec2(130.0f, 100.0f)}, look.otherCaption, 44);

    // The pivot is the button's upper right corner here, so the whole button lies inside the
    // panel, 10 units from its corner. The close buttons of the other popups keep the centred
    // pivot and stick out by 55 - 10 = 45 units.
    AddButton(*panel, p + "ExitBtn", {Vec2(1.0f), Vec2(-10.0f, -10.0f), Vec2(110.0f), Vec2(1.0f)},
              HudArt::CloseIcon());
    // The popup is left active, unlike the others, because its component hides it when it starts.
    popup->AddComponent<Shop>();
}

}  // namespace

void BuildRVPopup(GameObject& root) {
    // No title is passed because the heading changes with the boost: the band below is built by
    // hand to give its text the name "RVName". The popup starts both inactive and at its hidden
    // height, so showing it means activating it and moving it in.
    GameObject* popup = PopupPanel(root, "RVPopup", Vec2(820.0f, 900.0f),
                                   Vec2(0.0f, UIManager::kRVPopupHiddenY), nullptr);
    GameObject* band =
        Element(*popup, "RVPopupBand",
                {Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(700.0f, 120.0f), Vec2(0.5f, 1.0f)});
    AddImage(*band, HudArt::Panel(Vec2(700.0f, 120.0f), 48.0f, kOrange, kOrangeLow));
    Label(*band, "RVName", {Vec2(0.5f), Vec2(0.0f), Vec2(660.0f, 110.0f)}, "", 60);
    GameObject* glow = Element(*popup, "RVIconGlow", {Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(380.0f)});
    AddImage(*glow, HudArt::Disc(Vec4(1.0f, 0.9f, 0.5f, 0.6f)));
    Icon(*popup, "RVIcon", {Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(300.0f)},
         HudArt::BoostIcon(RVType::PickaxeSize));
    const Vec2 free(520.0f, 150.0f);
    Button* video = AddButton(*popup, "RVFreeBtn", {Vec2(0.5f, 0.0f), Vec2(0.0f, 130.0f), free},
                              HudArt::Panel(free, 60.0f, kGreen, kGreenLow, 6.0f, kWhite));
    video->SetInteractable(false);  // allowed a moment after start, as the boost buttons
    Icon(video->gameObject(), "Video", {Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(96.0f)},
         HudArt::VideoIcon());
    Label(video->gameObject(), "RVFreeCaption",
          {Vec2(0.5f), Vec2(50.0f, 0.0f), Vec2(340.0f, 130.0f)}, "免费领取", 56);
    AddButton(*popup, "ExitBtn", {Vec2(1.0f), Vec2(-10.0f, -10.0f), Vec2(110.0f)},
              HudArt::CloseIcon());
    popup->SetActive(false);
}

void BuildSettingPopup(GameObject& root) {
    GameObject* popup =
        PopupPanel(root, "SettingPopup", Vec2(820.0f, 900.0f), Vec2(0.0f, 80.0f), "设置");
    // The rows are 120 high and 140 apart, which leaves 20 between them. The last one ends at
    // -150, above the links, whose top is at -210.
    Switch(*popup, "AudioOnOffBtn", "音效", 190.0f, true);
    Switch(*popup, "MusicOnOffBtn", "音乐", 50.0f, false);
    Switch(*popup, "HapticOnOffBtn", "震动", -90.0f, true);
    LinkButton(*popup, "YHZCBtn", "隐私政策", -170.0f);
    LinkButton(*popup, "YHXYBtn", "用户协议", 170.0f);
    // The contact line; its text comes from the channel configuration.
    Label(*popup, "LXFS", {Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f), Vec2(740.0f, 60.0f)}, "", 32, kInk);
    BuildTapSeriesButton(*popup);  // under the close button
    AddButton(*popup, "SettingExitBtn", {Vec2(1.0f), Vec2(-10.0f, -10.0f), Vec2(110.0f)},
              HudArt::CloseIcon());
    popup->SetActive(false);
}

void BuildShopRoots(GameObject& root) {
    // Each shop gets the caption and icon of the other one, for the button that leads there.
    BuildShop<HatShopPopup>(root, {"HatShopPopup", "HatShop", "帽子商店", "镐子",
                                   art::IconTexture(art::IconKind::Pickaxe, 0)});
    BuildShop<PickaxeShopPopup>(root, {"PickaxeShopPopup", "PickaxeShop", "镐子商店", "帽子",
                                       art::IconTexture(art::IconKind::Hat, 0)});
}

GameObject* BuildCornerAdFrame(GameObject& root) {
    // A bare rectangle without an image: it draws nothing and catches no taps, and only marks
    // where the ad goes. The pivot on the right edge keeps it 30 units from the screen's side
    // whatever its width.
    return Element(root, "adHt",
                   {Vec2(1.0f, 0.5f), Vec2(-30.0f, 40.0f), Vec2(220.0f, 300.0f), Vec2(1.0f, 0.5f)});
}

GameObject* BuildMessageAdFrame(GameObject& root) {
    // Centred at the bottom: 1000 of the 1080 units of width leave 40 on each side.
    return Element(root, "CommonMsg",
                   {Vec2(0.5f, 0.0f), Vec2(0.0f, 30.0f), Vec2(1000.0f, 390.0f), Vec2(0.5f, 0.0f)});
}

void BuildOverlays(GameObject& root) {
    GameObject* touchSafe = Element(root, "TouchSafe", {});
    Stretch(touchSafe->GetComponent<RectTransform>());
    // Fully transparent but a tap target: while active it swallows the taps meant for widgets
    // built before it, without changing the picture.
    AddImage(*touchSafe, nullptr, Vec4(1.0f, 1.0f, 1.0f, 0.0f), true);
    touchSafe->SetActive(false);

    GameObject* loading = Element(root, "LoadingPanel", {});
    Stretch(loading->GetComponent<RectTransform>());
    // It catches taps as well, so the HUD cannot be used while the dimmed panel is up. Spinner and
    // text catch none and leave that to this image.
    AddImage(*loading, nullptr, Vec4(0.05f, 0.07f, 0.12f, 0.75f), true);
    Icon(*loading, "Spinner", {Vec2(0.5f), Vec2(0.0f, 40.0f), Vec2(170.0f)}, HudArt::Spinner());
    Label(*loading, "LoadingText", {Vec2(0.5f), Vec2(0.0f, -110.0f), Vec2(500.0f, 70.0f)},
          "加载中…", 44);
    loading->SetActive(false);
}

}  // namespace GameCanvas::parts
