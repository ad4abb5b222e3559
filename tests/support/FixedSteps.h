// Plays a world headless in fixed frames of 1/60 s, as the game's headless runs step it.
#pragma once

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace testsupport {

inline void StepFrames(engine::World& world, int frames = 1) {
    for (int i = 0; i < frames; ++i)
        world.Step(engine::Time::kFixedStep);
}

// The frames of `seconds` of play, rounded to the nearest whole frame.
inline void StepSeconds(engine::World& world, float seconds) {
    StepFrames(world, static_cast<int>(std::lround(seconds * 60.0f)));
}

}  // namespace testsupport
