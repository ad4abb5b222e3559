// The graphics device behind a world's renderer: its name as the driver reports it, and a
// flush of the queued commands. Both do nothing without a renderer that has a context
// (headless worlds).
#pragma once

#include <string>

#include "engine/core/World.h"

namespace engine {

// GL_RENDERER of the renderer's context; "" when the world draws nothing.
std::string GraphicsDeviceName(World& world);
// glFlush on the renderer's context; false when there is none.
bool FlushGraphics(World& world);

}  // namespace engine
