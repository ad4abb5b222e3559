// The game's fixed balance data. Every table is built once, before its first use, and
// never changes. Float tables are single precision on purpose: the cost and price formulas
// widen them exactly to double (1.23f is 1.2300000190734863), and the game's numbers are
// those of the widened values.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"

struct Define {
    // World units per second at which a loose ore piece flies toward the avatar; the two
    // pickaxe free items fly at twice this speed.
    static constexpr float MinePieceSpeed = 6.0f;
    // Divisor of the stage's vein count in the size factor of costs and ore prices.
    static constexpr float MineSetCountOffSetSeed = 43.0f;
    // Ore price multipliers: PriceMagValue1 at ore levels 1, 3 and 5, PriceMagValue2 at 2 and 4.
    static constexpr float PriceMagValue1 = 3.5f;
    static constexpr float PriceMagValue2 = 4.5f;

    // Distinct stages; stage-indexed data wraps with StageNum mod TotalStageNum.
    static constexpr int TotalStageNum = 20;
    // Caps of the per-stage levels; a level-up is offered while the level is below the cap.
    static constexpr int PowerMaxLevel = 19;
    static constexpr int BagMaxLevel = 19;
    static constexpr int MovingMaxLevel = 5;

    // Avatar speeds on the skate, in world units per second.
    static constexpr float SkateNormalSpeed = 3.9f;
    static constexpr float SkateMaxSpeed = 5.2f;
    static constexpr float SkateMovingWalkSpeed = 7.0f;

    // Starting hit points of a mine block, by block level 0..6.
    static constexpr std::array<int, 7> MineHP = {10, 40, 140, 280, 360, 600, 10};

    // Block level by vein tier (row, 0..9) and block position inside the vein (column, 0..5).
    // Level 6 blocks have hit points but no ore price: they must release no ore.
    static constexpr std::array<std::array<int, 6>, 10> MineTierTable = {{
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 1},
        {0, 0, 0, 2, 2, 2},
        {0, 1, 1, 1, 2, 2},
        {1, 1, 2, 2, 3, 3},
        {2, 2, 3, 3, 4, 4},
        {0, 0, 4, 4, 4, 4},
        {0, 0, 1, 2, 5, 5},
        {0, 0, 5, 5, 5, 5},
        {6, 6, 6, 6, 6, 6},
    }};

    // Factor from the cost of upgrade level k to the cost of level k+1. The last one really
    // is 95.1: the level-19 cost is only ever displayed, for capped rows.
    static constexpr std::array<float, 19> UpgradeMagValues = {
        1.23f, 1.83f, 1.31f, 4.4f,  2.0f, 1.24f, 1.66f, 1.6f, 1.5f, 1.33f,
        1.25f, 1.2f,  1.33f, 2.37f, 2.3f, 2.1f,  2.2f,  2.4f, 95.1f};

    // Boost popup titles, by RVType (Sell, PickaxeSize, BagSize); the skate has none.
    static constexpr std::array<std::string_view, 3> RVNames = {"售价 x2", "镐子尺寸 x2",
                                                                "无限背包"};

    // Diamond prices of the pickaxes and of the hats, by item index; item 0 is owned from
    // the first start.
    static constexpr std::array<int, 6> PickaxePrice = {0, 10, 40, 100, 200, 500};
    static constexpr std::array<int, 6> HatPrice = {0, 10, 40, 100, 200, 500};

    // Main floor scale of each stage, by StageNum mod TotalStageNum: {x, z (length)}.
    static constexpr std::array<std::array<int, 2>, 20> StageFloorSizes = {{
        {16, 16}, {16, 20}, {16, 20}, {16, 20}, {16, 20}, {16, 20}, {16, 20},
        {16, 20}, {16, 20}, {20, 20}, {16, 16}, {16, 20}, {16, 20}, {20, 20},
        {20, 20}, {16, 20}, {16, 20}, {16, 20}, {20, 20}, {16, 20},
    }};

    // World positions a customer walks through, in order.
    static const std::array<engine::Vec3, 5> CustomerMovePos;
};
