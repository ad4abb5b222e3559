// The upgrade panel "SkillSet": three cards (Power, Bag, Moving), each with a free-by-video
// button lying over it, and the panel's close button.
#include <string>

#include "game/ui/CanvasKit.h"
#include "game/ui/GameCanvasParts.h"
#include "game/ui/HudArt.h"
#include "game/ui/UpgradeCardLook.h"

using namespace engine;
using namespace canvas_kit;

namespace GameCanvas::parts {
namespace {

// The card and the free button over it share this size, so the button covers the card exactly.
// With centres at -330, 0 and 330, a width of 300 leaves a gap of 30 between neighbours and 30 to
// the panel's edges.
constexpr Vec2 kCard{300.0f, 330.0f};

// The values in which the three cards differ. BuildUpgradePanel fills them by position and most
// are plain strings, so two swapped entries would still compile.
struct Row {
    const char* button;
    const char* freeButton;
    const char* arrow;
    const char* title;
    const char* levelText;  // null: no level text
    const char* priceText;
    std::shared_ptr<Sprite> icon;
    float x;
};

// Adds two siblings to the panel at one position: the card, then its free button. Names inside the
// card are built from row.button, such as "Skill_PowerTitle", while "Title", "Video" and "Caption"
// repeat under each free button and are unique only within it.
void UpgradeCard(GameObject& panel, const Row& row) {
    Button* card = AddButton(panel, row.button, {Vec2(0.5f), Vec2(row.x, -30.0f), kCard},
                             HudArt::Panel(kCard, 36.0f, kWhite, kCreamLow, 6.0f, kFrame));
    GameObject& go = card->gameObject();
    Label(go, std::string(row.button) + "Title",
          {Vec2(0.5f, 1.0f), Vec2(0.0f, -34.0f), Vec2(280.0f, 56.0f)}, row.title, 44, kInk);
    Icon(go, std::string(row.button) + "Icon", {Vec2(0.5f), Vec2(0.0f, 30.0f), Vec2(120.0f)},
         row.icon);
    // levelText is also the label's name, so the null that the Moving card passes must be caught
    // before the call.
    if (row.levelText)
        Label(go, row.levelText, {Vec2(0.5f), Vec2(0.0f, -54.0f), Vec2(280.0f, 46.0f)}, "等级 0",
              36, kInk);
    GameObject* price = Element(go, std::string(row.button) + "PriceTag",
                                {Vec2(0.5f, 0.0f), Vec2(0.0f, 50.0f), Vec2(250.0f, 70.0f)});
    // Kept in a variable because it is used twice: the tag shows it now, and the look component
    // stores it below as the unlocked face. The radius of 35 is half the height, which makes the
    // ends round.
    auto face = HudArt::Panel(Vec2(250.0f, 70.0f), 35.0f, kGreen, kGreenLow);
    Image* tag = AddImage(*price, face);
    Icon(*price, "Coin", {Vec2(0.0f, 0.5f), Vec2(40.0f, 0.0f), Vec2(56.0f)}, HudArt::CoinIcon());
    Text* priceText =
        Label(*price, row.priceText, {Vec2(0.5f), Vec2(24.0f, 0.0f), Vec2(180.0f, 64.0f)}, "0", 40);
    // A card that cannot be bought is drawn grey all over, its price tag too.
    ColorBlock colors = card->colors();
    // The block is a local copy, so the new tint reaches the card only through SetColors; the
    // other colours stay as the button had them.
    colors.disabledColor = UpgradeCardLook::kLockedTint;
    card->SetColors(colors);
    auto* look = go.AddComponent<UpgradeCardLook>();
    look->priceTag = tag;
    // The move ends the use of face here, so it has to stay after AddImage.
    look->priceTagFace = std::move(face);
    // Same size and radius as the green face, so exchanging the two changes the colour and not the
    // outline.
    look->lockedPriceTagFace = HudArt::Panel(Vec2(250.0f, 70.0f), 35.0f, kGrey, kGreyLow);
    look->price = priceText;
    Image* arrow =
        Icon(go, row.arrow, {Vec2(1.0f), Vec2(-24.0f, -24.0f), Vec2(80.0f)}, HudArt::UpArrowIcon());
    arrow->gameObject().SetActive(false);

    // Over the card, drawn after it: offered when the gold is short and a video is ready.
    Button* free = AddButton(panel, row.freeButton, {Vec2(0.5f), Vec2(row.x, -30.0f), kCard},
                             HudArt::Panel(kCard, 36.0f, kBlue, kBlueLow, 6.0f, kWhite));
    Label(free->gameObject(), "Title", {Vec2(0.5f, 1.0f), Vec2(0.0f, -34.0f), Vec2(280.0f, 56.0f)},
          row.title, 44);
    Icon(free->gameObject(), "Video", {Vec2(0.5f), Vec2(0.0f, 20.0f), Vec2(120.0f)},
         HudArt::VideoIcon());
    Label(free->gameObject(), "Caption", {Vec2(0.5f, 0.0f), Vec2(0.0f, 50.0f), Vec2(280.0f, 64.0f)},
          "免费升级", 42, Vec4(1.0f));
    // Starts hidden, because while active it would cover the whole card, price included.
    free->gameObject().SetActive(false);
}

}  // namespace

// Builds the panel with its bottom edge 450 above the bottom of the root and leaves it inactive.
// The same size goes to the element and to its picture, which keeps the corners in proportion.
void BuildUpgradePanel(GameObject& root) {
    const Vec2 size(1020.0f, 470.0f);
    GameObject* panel =
        Element(root, "SkillSet", {Vec2(0.5f, 0.0f), Vec2(0.0f, 450.0f), size, Vec2(0.5f, 0.0f)});
    AddImage(*panel, HudArt::Panel(size, 48.0f, kCream, kCreamLow, 8.0f, kFrame), Vec4(1.0f), true);
    Label(*panel, "SkillSetTitle", {Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(400.0f, 60.0f)},
          "升级", 50, kInk);
    UpgradeCard(*panel, {"Skill_Power", "PowerFreeRVBtn", "PowerArrow", "力量", "PowerLevel",
                         "PowerPrice", HudArt::PickaxeIcon(), -330.0f});
    UpgradeCard(*panel, {"Skill_Bag", "BagFreeRVBtn", "BagArrow", "背包", "BagLevel", "BagPrice",
                         HudArt::BagIcon(), 0.0f});
    UpgradeCard(*panel, {"Skill_Moving", "MovingFreeRVBtn", "MovingArrow", "传送带", nullptr,
                         "MovingPrice", HudArt::MovingIcon(), 330.0f});
    AddButton(*panel, "SkillSetExitBtn", {Vec2(1.0f), Vec2(-20.0f, -20.0f), Vec2(96.0f)},
              HudArt::CloseIcon());
    panel->SetActive(false);
}

}  // namespace GameCanvas::parts
