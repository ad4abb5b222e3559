/*
 * Sets up a frame and runs its passes in order, then optionally reads the pixels back for a
 * screenshot. Init() must succeed before anything is drawn, and Abandon() returns to the state
 * before it, so Init() can run again on a new context. Render() fills one RenderFrame that the
 * scene and overlay passes share, with pointers to the renderer's own cache and counters.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
constexpr int kSweepEveryFrames = 120;
}

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() = default;

bool Renderer::Init() {
    if (ready_) return true;
    if (!meshes_.Init() || !sprites_.Init()) {
        Log::Error("Renderer: shaders cannot be built on this GL context");
        return false;
    }
    // Pictures can be placed in the canvas atlas while the canvas batch is being filled, so the
    // atlas is uploaded again just before a draw that samples it. The callback keeps `this`, which
    // ties it to this renderer's address.
    sprites_.beforeDraw = [this](GLuint texture) {
        if (texture == canvasAtlasId_) canvasAtlas_.Upload();
    };
    ready_ = true;
    return true;
}

void Renderer::Abandon() {
    cache_.Abandon();
    meshes_.Abandon();
    sprites_.Abandon();
    canvasAtlas_.Abandon();
    canvasAtlasId_ = 0;
    ready_ = false;
}

void Renderer::OnPhase(Phase phase) {
    if (phase == Phase::Render && ready_) Render();
}

void Renderer::Render() {
    stats_ = {};
    if (!ready_) return;
    RenderFrame frame;
    // At least 1, so that the aspect ratio below cannot divide by zero.
    frame.width = Screen::width > 0 ? Screen::width : 1;
    frame.height = Screen::height > 0 ? Screen::height : 1;
    frame.cache = &cache_;
    frame.stats = &stats_;
    glViewport(0, 0, frame.width, frame.height);

    RenderRegistry& registry = world_.Get<RenderRegistry>();
    const Camera* camera = registry.mainCamera();
    const Vec4 bg = camera ? camera->backgroundColor : clearColor;
    // glClear obeys the depth mask: with writes off, the old depth values would stay.
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Without a camera the scene passes are skipped, but the canvas is still drawn, since it needs
    // only the frame's size.
    if (camera) {
        const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
        frame.view = camera->viewMatrix();
        frame.projection = camera->projectionMatrix(aspect);
        frame.viewProjection = frame.projection * frame.view;
        const Transform& t = camera->transform();
        frame.cameraPosition = t.position();
        frame.cameraForward = t.forward();
        frame.cameraRight = t.right();
        frame.cameraUp = t.up();
        meshes_.Draw(frame, registry.renderers(), lighting, outlineWidth);
        DrawParticles(frame, registry);
        DrawLabels(frame, registry);
    }
    DrawCanvas(frame, registry);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Counts before testing, so the first sweep comes at the end of frame 120, not on the very
    // first frame.
    if (++frames_ % kSweepEveryFrames == 0) cache_.Sweep();
}

std::vector<std::uint8_t> Renderer::ReadPixels(int& width, int& height) const {
    // The sizes are set even when the result is empty, so callers should test the vector.
    width = Screen::width;
    height = Screen::height;
    std::vector<std::uint8_t> rgba;
    if (!ready_ || width <= 0 || height <= 0) return rgba;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows of 4-byte pixels are multiples of 4 already, so this alignment adds no padding and the
    // buffer size above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

bool Renderer::WriteScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = ReadPixels(w, h);
    if (rgba.empty()) {
        Log::Error("Renderer: no frame to write to " + path);
        return false;
    }
    // GL returns the bottom row first, hence `true` for bottomUp.
    return PngWriter::Write(path, w, h, rgba, true);
}

}  // namespace engine
