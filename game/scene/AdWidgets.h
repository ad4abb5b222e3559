// The ad components of the game canvas, which show a video button only while it can play:
// - each HUD boost button is checked again and again (CheckADUiShow, on an object of its
//   own that stays on while the button is hidden): hidden without network or while its
//   boost's video is not ready;
// - the upgrade panel's free-upgrade buttons and the speed-up offer's video button are
//   checked each time their popup opens (ADUiShow): hidden without network, and the
//   offer's also while its video is not ready (the panel decides readiness itself);
// - every one of those buttons' video icons (its child "Video") hides while the remote
//   video-icon switch is off.
#pragma once

#include "engine/core/GameObject.h"

namespace AdWidgets {

// The object under the canvas that holds the boost buttons' checks.
inline constexpr const char* kBoostChecks = "BoostVideoChecks";

// Adds them under `canvas` (the game canvas root, with the speed-up offer already built);
// a widget the canvas lacks is skipped.
void Build(engine::GameObject& canvas);

}  // namespace AdWidgets
