#include <GLES3/gl3.h>

#include "engine/platform/FramePacer.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using namespace testing_render;

namespace {

// Enough lit, overlapping full-screen layers that a software rasteriser is still busy with
// a frame when the next one is submitted.
void AddHeavyScene(World& world) {
    AddCamera(world);
    for (int i = 0; i < 60; ++i)
        AddBox(world, Vec3(6, 9, 0.1f), Vec3(0, 0, 2.0f - 0.05f * i),
               Vec4(0.3f + 0.01f * i, 0.5f, 0.4f, 1.0f), false);
}

bool Signalled(GLsync fence) {
    GLint status = 0;
    glGetSynciv(fence, GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

}  // namespace

TEST_F(RenderTest, PresentingAFrameWaitsUntilTheFrameBeforeItIsDrawn) {
    AddHeavyScene(*world);
    std::vector<GLsync> marks;
    for (int frame = 0; frame < 12; ++frame) {
        world->Step(Time::kFixedStep);
        marks.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        platform->SwapBuffers();
        EXPECT_LE(platform->pacer().queued(), FramePacer::kMaxQueued) << "frame " << frame;
        // With at most one frame left in the queue, every frame before this one is done.
        for (std::size_t i = 0; i + FramePacer::kMaxQueued < marks.size(); ++i)
            EXPECT_TRUE(Signalled(marks[i])) << "frame " << i << " still queued at " << frame;
    }
    EXPECT_EQ(platform->pacer().timeouts(), 0);
    for (GLsync m : marks)
        glDeleteSync(m);
}
