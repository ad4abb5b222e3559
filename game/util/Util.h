// Shared waits for the routines of every component: one wait object per exact number of
// seconds, created on first use and kept for the whole run, handed to as many routines at
// once as ask for it.
//
//   co_await Util::WaitGet(0.05f);
#pragma once

#include <cmath>
#include <map>

#include "engine/routine/Routine.h"

class Util {
public:
    // Orders floats by exact value, with every NaN one key after all numbers (a plain `<`
    // would make a NaN match any key).
    struct ExactOrder {
        bool operator()(float a, float b) const {
            if (std::isnan(a)) return false;
            if (std::isnan(b)) return true;
            return a < b;
        }
    };

    static inline std::map<float, engine::WaitForSeconds, ExactOrder> waitDic;
    static inline std::map<float, engine::WaitForSecondsRealtime, ExactOrder> realWaitDic;

    // The shared game-time wait of `waitSec` seconds (stops while the time scale is 0).
    static const engine::WaitForSeconds& WaitGet(float waitSec);
    // The shared real-time wait of `waitSec` seconds.
    static const engine::WaitForSecondsRealtime& RealWaitGet(float waitSec);
};
