// The publisher-service widgets of the game canvas: the contact line's label component
// and, on the settings panel, the children's privacy page and more-games buttons.
#pragma once

#include "engine/core/GameObject.h"

namespace ServiceWidgets {

// Adds them under `canvas` (the game canvas root); a canvas without a settings panel gets
// none.
void Build(engine::GameObject& canvas);

}  // namespace ServiceWidgets
