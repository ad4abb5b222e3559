// A small scene for the render tests, exercising what the renderer does: a grass floor, a
// column of ore blocks, a miner figure with a blob shadow and an outlined hat, a Chinese
// label over the column, and a sparkle that keeps replaying (its screen canvas is
// DemoCanvas). The render tests photograph it; the render benchmark keeps its own stage.
#pragma once

#include <array>
#include <vector>

#include "engine/core/World.h"

namespace testsupport {

struct DemoScene {
    static constexpr std::array<engine::Vec4, 5> kBlockColors = {
        engine::Vec4(0.96f, 0.30f, 0.28f, 1.0f), engine::Vec4(1.00f, 0.62f, 0.16f, 1.0f),
        engine::Vec4(1.00f, 0.86f, 0.22f, 1.0f), engine::Vec4(0.36f, 0.80f, 0.36f, 1.0f),
        engine::Vec4(0.30f, 0.58f, 0.98f, 1.0f)};
    static constexpr engine::Vec4 kSkyColor{0.55f, 0.82f, 0.98f, 1.0f};
    static constexpr const char* kLabel = "前往矿区挖矿";

    engine::GameObject* camera = nullptr;
    engine::GameObject* floor = nullptr;
    std::vector<engine::GameObject*> blocks;  // bottom to top, coloured kBlockColors
    engine::GameObject* figure = nullptr;
    engine::GameObject* label = nullptr;
    engine::GameObject* sparkle = nullptr;

    static DemoScene Build(engine::World& world);
};

}  // namespace testsupport
