/*
 * Builds a small canvas out of real widgets: a bar across the top with a title, and a button near
 * the bottom with a darker strip along its lower edge. Build creates parents before children,
 * placing the pieces with Element and the texts with Label, and returns pointers to the parts that
 * tests need. The world owns the objects, so the pointers last no longer than they do.
 */
#include "support/DemoCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace testsupport {

using namespace engine;

namespace {

// The size is added to the span between the anchors: equal anchors make it the full size, while
// spread anchors with a size of 0 fill that span.
RectTransform* Element(World& world, const char* name, Transform& parent, Vec2 anchorMin,
                       Vec2 anchorMax, Vec2 size, Vec2 position) {
    GameObject* go = world.CreateGameObject(name, &parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(World& world, const char* name, Transform& parent, const char* text, int size,
            Vec4 color) {
    RectTransform* rt =
        Element(world, name, parent, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    auto* label = rt->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    // The text covers its whole parent, so as a raycast target it would stand between a tap and
    // the button.
    label->raycastTarget = false;
    rt->gameObject().AddComponent<Shadow>();
    return label;
}

}  // namespace

DemoCanvas DemoCanvas::Build(World& world) {
    World::BuildScope scope(world);
    DemoCanvas d;
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    d.canvas = root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();

    // The bar spans the top kBarHeight of the screen whatever its shape.
    RectTransform* bar = Element(world, "TopBar", root->transform(), Vec2(0.0f, 1.0f - kBarHeight),
                                 Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    d.bar = bar->gameObject().AddComponent<Image>();
    d.bar->color = kBarColor;
    d.title = Label(world, "Title", bar->transform(), kTitle, 72, kTitleColor);

    RectTransform* button = Element(world, "UpgradeButton", root->transform(), Vec2(0.5f, 0.0f),
                                    Vec2(0.5f, 0.0f), Vec2(520.0f, 150.0f), Vec2(0.0f, 240.0f));
    RectTransform* edge = Element(world, "Edge", button->transform(), Vec2(0.0f), Vec2(1.0f, 0.0f),
                                  Vec2(0.0f, 18.0f), Vec2(0.0f, 0.0f));
    // With the pivot on its lower side, the strip grows 18 units upward from the button's bottom
    // edge instead of straddling it.
    edge->SetPivot(Vec2(0.5f, 0.0f));
    // Repeated after the pivot change, so that the new pivot sits on the anchor.
    edge->SetAnchoredPosition(Vec2(0.0f));
    auto* face = button->gameObject().AddComponent<Image>();
    face->color = kButtonColor;
    d.button = button->gameObject().AddComponent<Button>();
    auto* shade = edge->gameObject().AddComponent<Image>();
    shade->color = Vec4(0.78f, 0.36f, 0.08f, 1.0f);
    // As with the labels, a tap on the strip is left to the button's own image.
    shade->raycastTarget = false;
    d.buttonLabel =
        Label(world, "Label", button->transform(), kButtonLabel, 64, Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    return d;
}

}  // namespace testsupport
