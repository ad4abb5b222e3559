// The small widgets of the game canvas: the exit confirmation opened by the back key, the
// developer test panel, and the hidden tap-series button on the settings title.
#include <string>

#include "engine/ui/Toggle.h"
#include "game/ui/CanvasKit.h"
#include "game/ui/DelayShowSelf.h"
#include "game/ui/GameCanvasParts.h"
#include "game/ui/HudArt.h"
#include "game/ui/NewExitPanel.h"
#include "game/ui/TestPanel.h"
#include "game/ui/yingxiaobao.h"

using namespace engine;
using namespace canvas_kit;

namespace GameCanvas::parts {
namespace {

const Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Vec4 kRed{1.0f, 0.45f, 0.4f, 1.0f};
const Vec4 kRedLow{0.85f, 0.2f, 0.2f, 1.0f};

// A layer stretched over the whole parent, with a flat colour in place of a sprite; at alpha 0.6,
// 40 percent of what lies behind still shows. The cards are added as its children, so switching
// this one object shows or hides a panel completely.
GameObject* Dimmer(GameObject& parent, const char* name) {
    GameObject* go = Element(parent, name, {});
    Stretch(go->GetComponent<RectTransform>());
    AddImage(*go, nullptr, kDim, true);
    return go;
}

// One size serves both the element and the painted picture, so the rounded corners are not
// distorted.
GameObject* Card(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject* card = Element(parent, name, {Vec2(0.5f), position, size});
    AddImage(*card, HudArt::Panel(size, 56.0f, kCream, kCreamLow, 10.0f, kFrame), Vec4(1.0f), true);
    return card;
}

// The corner radius follows the height, so a button 130 high gets a radius of 52. The label is as
// large as the button and takes its name from it, as in "BtnExitCaption".
Button* CaptionButton(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                      const std::string& caption, Vec4 top, Vec4 bottom) {
    Button* b = AddButton(parent, name, {Vec2(0.5f), position, size},
                          HudArt::Panel(size, size.y * 0.4f, top, bottom, 6.0f, kWhite));
    Label(b->gameObject(), name + "Caption", {Vec2(0.5f), Vec2(0.0f), size}, caption, 52);
    return b;
}

}  // namespace

// The component is added before the things it refers to exist, so BtnExit, BtnNo and Panel are
// filled in as they are built, and all three are set by the time this returns.
void BuildExitPanel(GameObject& root) {
    // The holder stays active to hear the back key; the panel under it is what shows.
    GameObject* holder = Element(root, "ExitGame", {});
    Stretch(holder->GetComponent<RectTransform>());
    auto* exit = holder->AddComponent<New::ExitPanel>();

    GameObject* panel = Dimmer(*holder, "ExitPanel");
    GameObject* card = Card(*panel, "ExitPanelCard", Vec2(0.0f, 260.0f), Vec2(820.0f, 560.0f));
    Label(*card, "ExitPanelText", {Vec2(0.5f), Vec2(0.0f, 90.0f), Vec2(740.0f, 160.0f)},
          "确定要退出游戏吗？", 56, kInk);
    // With centres at -170 and 170, a width of 300 leaves 40 between the two buttons and keeps
    // both well inside the card's 820.
    const Vec2 size(300.0f, 130.0f);
    exit->BtnExit =
        CaptionButton(*card, "BtnExit", Vec2(-170.0f, -130.0f), size, "退出", kRed, kRedLow);
    Button* no =
        CaptionButton(*card, "BtnNo", Vec2(170.0f, -130.0f), size, "继续游戏", kGreen, kGreenLow);
    // Staying in the game is offered once the player has seen the message ad under the card.
    no->gameObject().AddComponent<DelayShowSelf>();
    exit->BtnNo = no;
    exit->Panel = panel;
    panel->SetActive(false);
}

// Here the component sits on the dimmer itself, not on a separate holder as in BuildExitPanel, so
// it becomes inactive together with the panel.
void BuildTestPanel(GameObject& root) {
    GameObject* panel = Dimmer(root, "TestPanel");
    auto* test = panel->AddComponent<TestPanel>();
    GameObject* card = Card(*panel, "TestPanelCard", Vec2(0.0f, 100.0f), Vec2(820.0f, 860.0f));
    Label(*card, "TestPanelTitle", {Vec2(0.5f, 1.0f), Vec2(0.0f, -80.0f), Vec2(700.0f, 100.0f)},
          "测试面板", 60, kInk);

    GameObject* row =
        Element(*card, "SkipVideoRow", {Vec2(0.5f), Vec2(0.0f, 140.0f), Vec2(640.0f, 120.0f)});
    Label(*row, "SkipVideoCaption", {Vec2(0.0f, 0.5f), Vec2(180.0f, 0.0f), Vec2(360.0f, 100.0f)},
          "跳过视频", 48, kInk, TextAnchor::MiddleLeft);
    GameObject* box =
        Element(*row, "SkipVideo", {Vec2(0.5f), Vec2(200.0f, 0.0f), Vec2(190.0f, 84.0f)});
    AddImage(*box, HudArt::SwitchTrack(false), Vec4(1.0f), true);
    // The "on" picture lies exactly over the "off" track and is handed to the toggle as its
    // graphic, so the state is shown by the upper picture alone. Both are drawn at 190 by 84,
    // twice the pixel size that HudArt::SwitchTrack paints.
    Image* on = Icon(*box, "SkipVideoOn", {Vec2(0.5f), Vec2(0.0f), Vec2(190.0f, 84.0f)},
                     HudArt::SwitchTrack(true));
    auto* toggle = box->AddComponent<Toggle>();
    toggle->SetGraphic(on);
    // The starting state is set without notifying, so building the panel does not count as a
    // switch made by the player.
    toggle->SetIsOnWithoutNotify(false);
    test->skipVideo = toggle;

    const Vec2 size(520.0f, 130.0f);
    Button* coin = CaptionButton(*card, "AddCoinBtn", Vec2(0.0f, -30.0f), size, "金币 +100000",
                                 kOrange, kOrangeLow);
    Button* gem =
        CaptionButton(*card, "AddGemBtn", Vec2(0.0f, -200.0f), size, "钻石 +1000", kBlue, kBlueLow);
    // The listeners outlive this function, so they capture the reference by value and test it on
    // each tap; once it is empty, a tap does nothing.
    Ref<TestPanel> self(test);
    coin->onClick.AddListener([self] {
        if (self) self->addCoin();
    });
    gem->onClick.AddListener([self] {
        if (self) self->addGem();
    });
    // Only stored in the component: unlike the coin and gem buttons, it gets no listener here.
    test->CloseBtn =
        AddButton(*card, "TestCloseBtn", {Vec2(1.0f), Vec2(-10.0f, -10.0f), Vec2(110.0f)},
                  HudArt::CloseIcon());
    panel->SetActive(false);
}

// Anchor and pivot are both at the top centre, so the band begins 10 below the popup's top edge
// and ends 120 below it, reaching 350 to each side of the middle.
void BuildTapSeriesButton(GameObject& settingPopup) {
    // Invisible, over the title band of the settings.
    GameObject* go =
        Element(settingPopup, "YingXiaoBtn",
                {Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(700.0f, 110.0f), Vec2(0.5f, 1.0f)});
    AddImage(*go, nullptr, Vec4(1.0f, 1.0f, 1.0f, 0.0f), true);
    go->AddComponent<yingxiaobao>();
}

}  // namespace GameCanvas::parts
