/*
 * Registers two builders that share one slot routine and differ in name and rim colour; each
 * builds its slot in the world handed to it when it runs.
 */
#include "game/scene/ShopTemplates.h"

#include <string>

#include "engine/core/World.h"
#include "game/ui/CanvasKit.h"
#include "game/ui/HudArt.h"

namespace ShopTemplates {
namespace {

using engine::Vec2;
using engine::Vec4;

engine::GameObject* BuildSlot(engine::World& world, const char* name, Vec4 rim) {
    engine::GameObject* slot = world.CreateGameObject(name);
    auto* rt = slot->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(Vec2(220.0f));
    canvas_kit::AddImage(*slot, HudArt::Disc(Vec4(1.0f, 1.0f, 1.0f, 0.85f), rim, 0.08f));
    // The icon starts without a sprite. At 190 units inside the 220-unit disc it leaves 15 units
    // of backing on each side.
    canvas_kit::Icon(*slot, std::string(name) + "Image", {Vec2(0.5f), Vec2(0.0f), Vec2(190.0f)},
                     nullptr);
    return slot;
}

}  // namespace

void Register(engine::World& world) {
    world.RegisterTemplate(kPickaxeIcon, [](engine::World& w) {
        return BuildSlot(w, kPickaxeIcon, Vec4(0.93f, 0.55f, 0.16f, 1.0f));
    });
    world.RegisterTemplate(kHatIcon, [](engine::World& w) {
        return BuildSlot(w, kHatIcon, Vec4(0.35f, 0.7f, 1.0f, 1.0f));
    });
}

}  // namespace ShopTemplates
