/*
 * Prepares the pick-up templates, the list of their names and a hidden offer popup. One index, 0
 * to 2, ties together a boost's template name, look and type, so the name list can be indexed by
 * boost. The popup is built inside one BuildScope, and AddSpeed gets its buttons, background and
 * list of other popups before that scope ends. The canvas must already hold those popups and
 * TouchSafe, since they are looked up by name.
 */
#include "game/scene/RewardScene.h"

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/art/PropsArt.h"
#include "game/presentation/ResourceManager.h"
#include "game/rewards/AddSpeed.h"
#include "game/rewards/RewardObject.h"
#include "game/ui/CanvasKit.h"
#include "game/ui/GameCanvasParts.h"
#include "game/ui/HudArt.h"

namespace RewardScene {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using namespace canvas_kit;
using namespace GameCanvas::parts;

// The popups the offer never covers.
constexpr const char* kOtherPopups[] = {"RVPopup", "SettingPopup", "HatShopPopup",
                                        "PickaxeShopPopup", "SkillSet"};

// Switched-off objects are searched too, so hidden popups are found. The first match wins; null
// means no such name, and callers then skip that step.
GameObject* FindUnder(GameObject& root, const std::string& name) {
    for (engine::RectTransform* rt : root.GetComponentsInChildren<engine::RectTransform>(true)) {
        if (rt->gameObject().name == name) return &rt->gameObject();
    }
    return nullptr;
}

void BuildPanel(GameObject& bg, AddSpeed& offer) {
    const Vec2 size(820.0f, 900.0f);
    GameObject* panel = Element(bg, "AddSpeedPanel", {Vec2(0.5f), Vec2(0.0f, 80.0f), size});
    AddImage(*panel, HudArt::Panel(size, 56.0f, kCream, kCreamLow, 10.0f, kFrame), Vec4(1.0f),
             true);
    GameObject* band =
        Element(*panel, "AddSpeedBand",
                {Vec2(0.5f, 1.0f), Vec2(0.0f, -10.0f), Vec2(700.0f, 120.0f), Vec2(0.5f, 1.0f)});
    AddImage(*band, HudArt::Panel(Vec2(700.0f, 120.0f), 48.0f, kOrange, kOrangeLow));
    Label(*band, "AddSpeedTitle", {Vec2(0.5f), Vec2(0.0f), Vec2(660.0f, 110.0f)}, "加速", 60);
    // The glow is added before the icon so that it lies behind it; at 380 units against 300 it
    // shows 40 past each side.
    GameObject* glow =
        Element(*panel, "AddSpeedGlow", {Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(380.0f)});
    AddImage(*glow, HudArt::Disc(Vec4(1.0f, 0.9f, 0.5f, 0.6f)));
    Icon(*panel, "AddSpeedIcon", {Vec2(0.5f), Vec2(0.0f, 60.0f), Vec2(300.0f)},
         HudArt::SkateIcon());

    const Vec2 video(520.0f, 150.0f);
    offer.RewardBtn = AddButton(*panel, "RewardBtn", {Vec2(0.5f, 0.0f), Vec2(0.0f, 130.0f), video},
                                HudArt::Panel(video, 60.0f, kGreen, kGreenLow, 6.0f, kWhite));
    GameObject& videoGo = offer.RewardBtn->gameObject();
    Icon(videoGo, "Video", {Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(96.0f)}, HudArt::VideoIcon());
    Label(videoGo, "AddSpeedRewardCaption", {Vec2(0.5f), Vec2(50.0f, 0.0f), Vec2(340.0f, 130.0f)},
          "免费领取", 56);
    // Under the panel, not on its corner: a corner button would lie over the HUD's right
    // column (the gem button) and take the taps meant for it.
    offer.CloseBtn = AddButton(
        *panel, "CloseBtn", {Vec2(0.5f, 0.0f), Vec2(0.0f, -20.0f), Vec2(110.0f), Vec2(0.5f, 1.0f)},
        HudArt::CloseIcon());
}

}  // namespace

void RegisterTemplates(engine::World& world) {
    for (int boost = 0; boost < 3; ++boost) {
        // `boost` is captured by value because the factory can run after the loop variable is
        // gone.
        world.RegisterTemplate(kRewardObjects[boost], [boost](engine::World& w) {
            GameObject* go = art::BuildRewardPickup(w, boost);
            go->tag = RewardObject::kTag;
            go->transform().SetLocalScale(Vec3(kPickupStartScale));
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->size = Vec3(1.2f, 1.2f, 1.2f);
            box->center = Vec3(0.0f, 0.5f, 0.0f);
            box->isTrigger = true;
            // Off in the template, so a new pick-up sets off no trigger until something enables
            // the box.
            box->SetEnabled(false);
            go->AddComponent<RewardObject>()->_myType = static_cast<RVType>(boost);
            return go;
        });
    }
}

void FillRewardObjects(ResourceManager& res) {
    // Only ever grows the list: one of five entries keeps its entries 3 and 4.
    if (res.RewardObjects.size() < 3) res.RewardObjects.resize(3);
    for (std::size_t i = 0; i < 3; ++i)
        res.RewardObjects[i] = kRewardObjects[i];
}

AddSpeed* BuildAddSpeedPopup(GameObject& canvas) {
    engine::World::BuildScope scope(canvas.world());
    GameObject* root = Element(canvas, "AddSpeed", {});
    Stretch(root->GetComponent<engine::RectTransform>());
    // Taking TouchSafe's index pushes it one place later, so the offer draws just below it: with
    // TouchSafe at 7, the offer becomes 7 and TouchSafe 8. Without TouchSafe the offer stays last,
    // on top.
    if (GameObject* overlays = FindUnder(canvas, "TouchSafe"))
        root->transform().SetSiblingIndex(overlays->transform().GetSiblingIndex());
    auto* offer = root->AddComponent<AddSpeed>();

    GameObject* bg = Element(*root, "AddSpeedBg", {});
    Stretch(bg->GetComponent<engine::RectTransform>());
    AddImage(*bg, nullptr, Vec4(0.0f, 0.0f, 0.0f, 0.5f), true);
    offer->bg = bg;
    BuildPanel(*bg, *offer);
    for (const char* name : kOtherPopups) {
        if (GameObject* other = FindUnder(canvas, name)) offer->pop.emplace_back(other);
    }
    // Only the background is switched off; the root stays active, so the AddSpeed on it stays live
    // while the offer is hidden.
    bg->SetActive(false);
    return offer;
}

}  // namespace RewardScene
