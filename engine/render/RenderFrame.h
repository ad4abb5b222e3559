// What every render pass of one frame shares: the camera's matrices and axes, the GPU
// cache and the frame's counters.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GpuCache.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;  // glDraw* calls issued
    int instances = 0;  // meshes, shadows, particles and glyph quads drawn
    int culled = 0;     // mesh renderers skipped as outside the view
    // Of the mesh pass: vertices run through the vertex shader and triangles handed on to
    // be rasterised (before back faces are culled), over all instances.
    long long vertices = 0;
    long long triangles = 0;
};

struct Lighting {
    Vec3 direction = Normalized(Vec3(0.35f, -1.0f, 0.55f));  // the way the light travels
    Vec3 color{0.62f, 0.60f, 0.56f};
    Vec3 ambient{0.56f, 0.57f, 0.64f};
};

struct RenderFrame {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraForward{0, 0, 1};
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    int width = 1;  // framebuffer in pixels
    int height = 1;
    GpuCache* cache = nullptr;
    RenderStats* stats = nullptr;
};

}  // namespace engine
