/*
 * Keeps one global generator state that seeding overwrites and every draw advances by one step.
 * The integer and float helpers all draw through the same 32-bit step, so a sequence repeats only
 * if the seed and the order of calls do.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro128** : small, fast, and the same sequence on every platform.
struct State {
    std::uint32_t s[4];
};
State g_state{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x5851F42Du}};

// `k` must lie in 1 to 31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// The seed is mixed because an all-zero state would yield zeros forever. Two successive mixer
// outputs always differ, so even seed 0 leaves some word nonzero.
void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t v = SplitMix(x);
        g_state.s[i] = static_cast<std::uint32_t>(v);
        g_state.s[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
}

std::uint32_t Random::NextU32() {
    auto& s = g_state.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the stream does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    // For Range(-5, 5) the span is 10; a draw of 0x80000000 gives r = 5 and the result 0.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 bits so that 1.0 is reachable exactly.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
