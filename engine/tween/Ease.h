// Easing curves by their standard Penner names. Each maps normalised time t in [0, 1] to
// progress; 0 at t = 0 and 1 at t = 1. The back curves leave [0, 1] on the way (overshoot
// 1.70158, about 10 %), so values applied with them go past their ends and come back.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    OutQuad,  // the default of every tween that names no easing
    InQuint,
    InBack,
    OutBack,
    OutBounce,
};

// Progress of `ease` at time `t`; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

}  // namespace engine
