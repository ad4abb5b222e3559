// A small scene that shows what the renderer does: a grass floor, a column of ore blocks,
// a miner figure with a blob shadow and an outlined hat, a Chinese label over the column,
// a sparkle that keeps replaying and a top bar on the screen canvas. The app shows it
// until the game's own scenes exist; the render tests photograph it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/World.h"

namespace engine {

struct DemoScene {
    static constexpr std::array<Vec4, 5> kBlockColors = {
        Vec4(0.96f, 0.30f, 0.28f, 1.0f), Vec4(1.00f, 0.62f, 0.16f, 1.0f),
        Vec4(1.00f, 0.86f, 0.22f, 1.0f), Vec4(0.36f, 0.80f, 0.36f, 1.0f),
        Vec4(0.30f, 0.58f, 0.98f, 1.0f)};
    static constexpr Vec4 kSkyColor{0.55f, 0.82f, 0.98f, 1.0f};
    static constexpr Vec4 kBarColor{0.16f, 0.12f, 0.30f, 0.85f};
    static constexpr float kBarHeight = 0.08f;  // of the screen height, at the top
    static constexpr const char* kLabel = "前往矿区挖矿";
    static constexpr const char* kTitle = "继续挖矿，早日致富！";

    GameObject* camera = nullptr;
    GameObject* floor = nullptr;
    std::vector<GameObject*> blocks;  // bottom to top, coloured kBlockColors
    GameObject* figure = nullptr;
    GameObject* label = nullptr;
    GameObject* sparkle = nullptr;

    static DemoScene Build(World& world);
};

}  // namespace engine
