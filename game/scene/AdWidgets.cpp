/*
 * Looks up widgets by object name under the canvas and attaches ad-check components to them. Each
 * component is given its buttons, their video icons and, where video readiness counts, a placement
 * name. Build runs three independent steps, and a step that can't find its widget leaves the
 * others unaffected.
 */
#include "game/scene/AdWidgets.h"

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/AddSpeed.h"
#include "game/rewards/RVType.h"
#include "game/services/ADUiShow.h"
#include "game/services/CheckADUiShow.h"
#include "game/ui/CanvasKit.h"

namespace AdWidgets {
namespace {

using engine::GameObject;
using Objects = std::vector<engine::Ref<GameObject>>;

// The first match wins, so names should be unique under root; an object without a RectTransform is
// never found.
GameObject* FindUnder(GameObject& root, const std::string& name) {
    for (engine::RectTransform* rt : root.GetComponentsInChildren<engine::RectTransform>(true)) {
        if (rt->gameObject().name == name) return &rt->gameObject();
    }
    return nullptr;
}

// The video icon a button shows, its descendant "Video".
GameObject* VideoIcon(GameObject& button) {
    return FindUnder(button, "Video");
}

void AddIcon(Objects& icons, GameObject& button) {
    // A button without an icon adds no entry, so the list never receives a null.
    if (GameObject* icon = VideoIcon(button)) icons.emplace_back(icon);
}

void CheckBoostButtons(GameObject& canvas) {
    GameObject* holder = canvas_kit::Element(canvas, kBoostChecks, {});
    const struct {
        const char* button;
        RVType type;
    } boosts[] = {{"SellRVBtn", RVType::Sell},
                  {"PickaxeRVBtn", RVType::PickaxeSize},
                  {"BagRVBtn", RVType::BagSize}};
    for (const auto& b : boosts) {
        GameObject* button = FindUnder(canvas, b.button);
        if (!button) continue;
        // A component holds a single adName, so each button gets its own: three buttons found
        // means three checks on the one holder.
        auto* check = holder->AddComponent<CheckADUiShow>();
        check->AdButtons.emplace_back(button);
        AddIcon(check->CloseObj, *button);
        check->isCeckVideoReday = true;
        check->adName = BoostPlacement(b.type);
    }
}

void CheckFreeUpgrades(GameObject& canvas) {
    GameObject* panel = FindUnder(canvas, "SkillSet");
    if (!panel) return;
    // One component serves all three buttons, as no placement is set here.
    auto* show = panel->AddComponent<ADUiShow>();
    for (const char* name : {"PowerFreeRVBtn", "BagFreeRVBtn", "MovingFreeRVBtn"}) {
        GameObject* button = FindUnder(*panel, name);
        if (!button) continue;
        show->AdButtons.emplace_back(button);
        AddIcon(show->CloseObj, *button);
    }
}

void CheckSpeedUpOffer(GameObject& canvas) {
    GameObject* root = FindUnder(canvas, "AddSpeed");
    AddSpeed* offer = root ? root->GetComponent<AddSpeed>() : nullptr;
    // Both fields are read just once, so the offer must have filled them before Build runs, or it
    // gets no check.
    if (!offer || !offer->bg || !offer->RewardBtn) return;
    auto* show = offer->bg->AddComponent<ADUiShow>();
    GameObject& button = offer->RewardBtn->gameObject();
    show->AdButtons.emplace_back(&button);
    AddIcon(show->CloseObj, button);
    show->isCeckVideoReday = true;
    show->adName = ADName::box_mfzs;
}

}  // namespace

void Build(GameObject& canvas) {
    CheckBoostButtons(canvas);
    CheckFreeUpgrades(canvas);
    CheckSpeedUpOffer(canvas);
}

}  // namespace AdWidgets
