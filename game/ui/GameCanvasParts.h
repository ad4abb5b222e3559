// The parts of the game canvas, built in draw order under its root, and their colours.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace GameCanvas::parts {

inline const engine::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Vec4 kInk{0.24f, 0.18f, 0.12f, 1.0f};  // text on light panels
// Pills behind counters and the progress bar: opaque, so that nothing of the world (a zone's
// sign floating by) shows through the HUD.
inline const engine::Vec4 kShade{0.2f, 0.22f, 0.3f, 1.0f};
inline const engine::Vec4 kPlate{0.12f, 0.1f, 0.2f, 0.92f};  // plates behind bright digits
inline const engine::Vec4 kCream{1.0f, 0.97f, 0.88f, 1.0f};  // panel faces
inline const engine::Vec4 kCreamLow{0.98f, 0.88f, 0.7f, 1.0f};
inline const engine::Vec4 kFrame{0.93f, 0.55f, 0.16f, 1.0f};  // panel borders
inline const engine::Vec4 kGreen{0.42f, 0.85f, 0.3f, 1.0f};
inline const engine::Vec4 kGreenLow{0.22f, 0.65f, 0.2f, 1.0f};
inline const engine::Vec4 kBlue{0.35f, 0.7f, 1.0f, 1.0f};
inline const engine::Vec4 kBlueLow{0.16f, 0.45f, 0.9f, 1.0f};
inline const engine::Vec4 kOrange{1.0f, 0.72f, 0.25f, 1.0f};
inline const engine::Vec4 kOrangeLow{0.95f, 0.45f, 0.1f, 1.0f};
inline const engine::Vec4 kGrey{0.75f, 0.75f, 0.78f, 1.0f};
inline const engine::Vec4 kGreyLow{0.55f, 0.55f, 0.6f, 1.0f};
inline const engine::Vec4 kYellowText{1.0f, 0.92f, 0.3f, 1.0f};

// The joystick, at the bottom of the drawing order.
void BuildJoystick(engine::GameObject& root);
// Counters, stage and progress, boost, skate, shop, gem and settings buttons, the banner.
void BuildHud(engine::GameObject& root);
// "SkillSet" with its three upgrade rows and their free-by-video buttons.
void BuildUpgradePanel(engine::GameObject& root);
void BuildRVPopup(engine::GameObject& root);
void BuildSettingPopup(engine::GameObject& root);
void BuildShopRoots(engine::GameObject& root);
// The ad frames; return them for the UIManager.
engine::GameObject* BuildCornerAdFrame(engine::GameObject& root);
engine::GameObject* BuildMessageAdFrame(engine::GameObject& root);
// The touch blocker and the loading panel, on top of everything.
void BuildOverlays(engine::GameObject& root);
// The back key's exit confirmation "ExitPanel" (under its holder "ExitGame") and the hidden
// developer panel "TestPanel", above everything else.
void BuildExitPanel(engine::GameObject& root);
void BuildTestPanel(engine::GameObject& root);
// The tap-series button "YingXiaoBtn" over the title of the settings popup.
void BuildTapSeriesButton(engine::GameObject& settingPopup);

}  // namespace GameCanvas::parts
