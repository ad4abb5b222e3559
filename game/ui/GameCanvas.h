// The canvas of the game scene: the HUD, the upgrade panel "SkillSet", the boost and
// settings popups, the two shop popups, the tutorial banner, the touch blocker, the
// loading panel, the two ad frames, the back key's exit panel and the developer test
// panel, laid out for a 1080×1920 portrait reference and fitted to the screen's width.
// Every member of Images, Buttons and Texts is one widget of that object name. The canvas
// object carries the Canvas, its GraphicRaycaster and the UIManager (with `adHt` and
// `CommonMsg` set); widgets the game reveals later start hidden, but for the shop popups,
// which hide themselves when they start.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace GameCanvas {

// Builds the canvas at the root of `world`; its components wake once it is complete.
engine::GameObject* Build(engine::World& world);

}  // namespace GameCanvas
