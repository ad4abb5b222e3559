/*
 * Passes two GL calls on to code that holds only a World. Each first asks HasContext, because GL
 * calls need a context and a world may have no ready renderer.
 */
#include "engine/render/GraphicsDevice.h"

#include <GLES3/gl3.h>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
bool HasContext(World& world) {
    const Renderer* r = world.Find<Renderer>();
    return r && r->ready();
}
}  // namespace

std::string GraphicsDeviceName(World& world) {
    if (!HasContext(world)) return "";
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool FlushGraphics(World& world) {
    if (!HasContext(world)) return false;
    glFlush();
    return true;
}

}  // namespace engine
