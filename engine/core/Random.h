// Seedable random numbers shared by the whole game (one stream, deterministic per seed).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both bounds reachable.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();
    static std::uint32_t NextU32();
};

}  // namespace engine
