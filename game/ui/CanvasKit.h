// Small helpers to lay out widgets of a canvas in code: an element with its anchors, pivot,
// anchored position and size, and the image, text and button widgets on it. Decorations
// (icons, labels) catch no taps, so a tap on them goes to the button they belong to.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace canvas_kit {

inline constexpr engine::Vec4 kDisabledTint{0.62f, 0.62f, 0.65f, 1.0f};

struct Place {
    engine::Vec2 anchor{0.5f};  // both anchors at one point of the parent
    engine::Vec2 position{0.0f};
    engine::Vec2 size{100.0f};
    engine::Vec2 pivot{0.5f};
};

// Places that stretch over the whole parent, inset by `inset` units.
inline engine::RectTransform* Stretch(engine::RectTransform* rt, float inset = 0.0f) {
    rt->SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    rt->SetSizeDelta(engine::Vec2(-2.0f * inset));
    rt->SetAnchoredPosition(engine::Vec2(0.0f));
    return rt;
}

inline engine::GameObject* Element(engine::GameObject& parent, const std::string& name,
                                   const Place& place) {
    engine::GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(place.anchor);
    rt->SetPivot(place.pivot);
    rt->SetSizeDelta(place.size);
    rt->SetAnchoredPosition(place.position);
    return go;
}

inline engine::Image* AddImage(engine::GameObject& go, std::shared_ptr<engine::Sprite> sprite,
                               engine::Vec4 color = engine::Vec4(1.0f), bool catchTaps = false) {
    auto* img = go.AddComponent<engine::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = catchTaps;
    return img;
}

inline engine::Image* Icon(engine::GameObject& parent, const std::string& name, const Place& place,
                           std::shared_ptr<engine::Sprite> sprite,
                           engine::Vec4 color = engine::Vec4(1.0f)) {
    return AddImage(*Element(parent, name, place), std::move(sprite), color);
}

inline engine::Text* Label(engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& text, int fontSize,
                           engine::Vec4 color = engine::Vec4(1.0f),
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = Element(parent, name, place)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

// A button whose own image catches its taps.
inline engine::Button* AddButton(engine::GameObject& parent, const std::string& name,
                                 const Place& place, std::shared_ptr<engine::Sprite> sprite,
                                 engine::Vec4 color = engine::Vec4(1.0f)) {
    engine::GameObject* go = Element(parent, name, place);
    AddImage(*go, std::move(sprite), color, true);
    auto* button = go->AddComponent<engine::Button>();
    // Greyed but opaque while it cannot be tapped: a see-through button would let the world
    // behind the HUD (a zone's sign) show through it.
    engine::ColorBlock colors = button->colors();
    colors.disabledColor = kDisabledTint;
    button->SetColors(colors);
    return button;
}

}  // namespace canvas_kit
