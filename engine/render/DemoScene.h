// A small scene that shows what the renderer does: a grass floor, a column of ore blocks,
// a miner figure with a blob shadow and an outlined hat, a Chinese label over the column,
// and a sparkle that keeps replaying (its screen canvas is DemoCanvas, in the UI layer).
// The app shows it until the game's own scenes exist; the render tests photograph it.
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
    static constexpr const char* kLabel = "前往矿区挖矿";

    GameObject* camera = nullptr;
    GameObject* floor = nullptr;
    std::vector<GameObject*> blocks;  // bottom to top, coloured kBlockColors
    GameObject* figure = nullptr;
    GameObject* label = nullptr;
    GameObject* sparkle = nullptr;

    static DemoScene Build(World& world);
};

}  // namespace engine
