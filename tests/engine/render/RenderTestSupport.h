// Small scenes and pixel checks shared by the render tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/GlFixture.h"

namespace testing_render {

using namespace engine;

// Channels run from 0 to 255 but are kept as int, so that differences can go negative without
// wrapping.
struct Rgb {
    int r, g, b;
};

// Rounds to nearest, so 0.5 becomes 127.5 and then 128. Alpha is dropped and nothing is clamped: a
// channel above 1 gives more than 255, which no pixel can match.
inline Rgb ToRgb(Vec4 c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)),
            static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}

inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << "," << actual.g << "," << actual.b << ") wanted ("
           << expected.r << "," << expected.g << "," << expected.b << ")";
}

// A frame read back from the GPU, rows bottom up.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // There is no range check, so x and y must lie inside the frame. With a width of 4, At(1, 2)
    // starts at byte (2 * 4 + 1) * 4 = 36. The cast makes the product a size_t.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Steps the world before reading, so edits made since the last call show in the result, and the
// renderer's counters then describe the last frame stepped.
inline Frame Draw(World& world, int frames = 1) {
    for (int i = 0; i < frames; ++i)
        world.Step(Time::kFixedStep);
    Frame f;
    f.rgba = world.Get<Renderer>().ReadPixels(f.width, f.height);
    return f;
}

// A camera at (0, 0, -5) looking along +z at the origin, over a plain background.
inline Camera* AddCamera(World& world, Vec4 background = Vec4(0.2f, 0.3f, 0.4f, 1.0f)) {
    auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
    cam->transform().SetPosition(Vec3(0, 0, -5));
    cam->backgroundColor = background;
    return cam;
}

// Each box gets a mesh and a material of its own, so a test can edit one without touching another.
// Unlit is the default, which lets a pixel be compared directly with the colour passed in.
inline MeshRenderer* AddBox(World& world, Vec3 size, Vec3 position, Vec4 color, bool unlit = true) {
    GameObject* go = world.CreateGameObject("box");
    go->transform().SetPosition(position);
    go->AddComponent<MeshFilter>(Primitives::Box(size));
    auto m = std::make_shared<Material>();
    m->color = color;
    m->unlit = unlit;
    return go->AddComponent<MeshRenderer>(m);
}

class RenderTest : public testing_gl::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it builds a renderer.
        if (HasFatalFailure()) return;
        world = std::make_unique<World>();
        Time::Reset();
        ASSERT_TRUE(world->Get<Renderer>().Init());
    }
    void TearDown() override { world.reset(); }
    Renderer& renderer() { return world->Get<Renderer>(); }
    std::unique_ptr<World> world;
};

}  // namespace testing_render
