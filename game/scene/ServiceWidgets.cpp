/*
 * Attaches the service components to a finished canvas: LXFS to the object of that name, and one
 * each to two new link buttons in the settings popup. Objects are found by name, so this must run
 * after the canvas is built, and once, since a second run would add everything again.
 */
#include "game/scene/ServiceWidgets.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "game/services/BtnChildrenUrl.h"
#include "game/services/BtnMoreGame.h"
#include "game/services/LXFS.h"
#include "game/ui/CanvasKit.h"
#include "game/ui/GameCanvasParts.h"
#include "game/ui/HudArt.h"

namespace ServiceWidgets {

namespace {

using engine::GameObject;
using engine::Vec2;

GameObject* FindUnder(GameObject& root, const std::string& name) {
    for (engine::RectTransform* rt : root.GetComponentsInChildren<engine::RectTransform>(true)) {
        if (rt->gameObject().name == name) return &rt->gameObject();
    }
    return nullptr;
}

// A small link button of the settings panel, in the style of its legal-page buttons.
engine::Button* SmallLink(GameObject& popup, const char* name, const char* caption, float x) {
    using namespace GameCanvas::parts;
    const Vec2 size(300.0f, 56.0f);
    engine::Button* b =
        canvas_kit::AddButton(popup, name, {Vec2(0.5f), Vec2(x, -330.0f), size},
                              HudArt::Panel(size, 28.0f, kWhite, kCreamLow, 3.0f, kBlue));
    canvas_kit::Label(b->gameObject(), std::string(name) + "Caption",
                      {Vec2(0.5f), Vec2(0.0f), size}, caption, 30, kBlueLow);
    return b;
}

}  // namespace

void Build(GameObject& canvas) {
    // A missing contact object is skipped and does not stop the settings links.
    if (GameObject* contact = FindUnder(canvas, "LXFS")) contact->AddComponent<LXFS>();
    GameObject* settings = FindUnder(canvas, "SettingPopup");
    if (!settings) return;
    // Centred 170 units either side of the middle and 300 wide, the two buttons span −320 to −20
    // and 20 to 320, which leaves a gap of 40.
    SmallLink(*settings, "BtnChildrenUrl", "儿童隐私保护", -170.0f)
        ->gameObject()
        .AddComponent<BtnChildrenUrl>();
    SmallLink(*settings, "BtnMoreGame", "更多游戏", 170.0f)
        ->gameObject()
        .AddComponent<BtnMoreGame>();
}

}  // namespace ServiceWidgets
