/*
 * Defines the customers' path: five points at y = 0, each leg along one axis.
 */
#include "game/economy/Define.h"

const std::array<engine::Vec3, 5> Define::CustomerMovePos = {
    engine::Vec3(12.5f, 0.0f, -6.5f), engine::Vec3(12.5f, 0.0f, -2.5f),
    engine::Vec3(8.0f, 0.0f, -2.5f), engine::Vec3(8.0f, 0.0f, -8.0f),
    engine::Vec3(14.5f, 0.0f, -8.0f)};
