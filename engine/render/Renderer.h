// The OpenGL ES 3 renderer: a world service that draws the frame in the world's render
// phase. Order: clear to the main camera's background, lit meshes (instanced), blob
// shadows, outlines, transparent meshes, particle effects, world labels, then the screen
// canvas in its own order. Draws into the current GL framebuffer at Screen::width ×
// Screen::height.
//
// Init() needs a current GL ES 3 context, and the context must outlive the renderer (or
// call Abandon() once it is gone). Until Init() has succeeded the render phase does
// nothing, so headless worlds run the same code without a GPU.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/CanvasAtlas.h"
#include "engine/render/CanvasDraw.h"
#include "engine/render/Font.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshPass.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class RenderRegistry;

class Renderer : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Renderer;

    explicit Renderer(World& world);
    ~Renderer() override;

    // Builds the programs; logs and returns false when the context cannot run them.
    bool Init();
    bool ready() const { return ready_; }
    // Forgets every GL object without deleting it (their context is gone).
    void Abandon();

    void OnPhase(Phase phase) override;
    // Draws one frame now.
    void Render();

    // Counters of the last frame drawn.
    const RenderStats& stats() const { return stats_; }
    int drawCalls() const { return stats_.drawCalls; }

    // The frame in the back buffer, RGBA, rows bottom up, alpha forced opaque. Read it
    // before the buffers are swapped.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
    bool WriteScreenshot(const std::string& path) const;

    Lighting lighting;
    float outlineWidth = 0.035f;                 // world units
    Font* font = nullptr;                        // null: Font::Default()
    Vec4 clearColor{0.55f, 0.80f, 0.95f, 1.0f};  // when there is no camera
    GpuCache& cache() { return cache_; }
    const CanvasAtlas& canvasAtlas() const { return canvasAtlas_; }

private:
    void DrawParticles(const RenderFrame& frame, const RenderRegistry& registry);
    void DrawLabels(const RenderFrame& frame, const RenderRegistry& registry);
    void DrawCanvas(const RenderFrame& frame, const RenderRegistry& registry);
    // Lays out `count` texts into layouts_ through `layout(i)`, again if the atlas was
    // started over meanwhile.
    template <typename LayoutFn>
    void LayOut(Font& font, std::size_t count, LayoutFn layout);
    // Glyph quads of a layout placed at `origin` along `right` and `up` (one layout pixel
    // = `scale` units along each).
    // On the canvas the glyphs come from the canvas atlas when the font's atlas is in it.
    void PutText(const TextLayout& layout, TextAlign align, Vec3 origin, Vec3 right, Vec3 up,
                 float scale, Vec4 color, Vec4 shadow, bool canvas = false);

    World& world_;
    GpuCache cache_;
    MeshPass meshes_;
    SpriteBatch sprites_;
    CanvasAtlas canvasAtlas_;
    GLuint canvasAtlasId_ = 0;
    CanvasDrawList canvas_;
    // The frame's text layouts, all made before the first glyph is drawn: every new glyph
    // is then in the atlas when it is uploaded, once, instead of once per text.
    std::vector<TextLayout> layouts_;
    std::vector<const CanvasText*> texts_;
    RenderStats stats_;
    bool ready_ = false;
    long long frames_ = 0;
};

}  // namespace engine
