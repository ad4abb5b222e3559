/*
 * Checks the bounds of both Random::Range overloads and that InitState makes the sequence
 * repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

TEST(Random, IntegerRangeExcludesItsUpperBoundAndFloatRangeIncludesBoth) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(Random::Range(0, 3));
    // The set must match exactly, so a missing 0 fails as surely as a stray 3.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed range gives its lower argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(0.9f, 1.1f);
        EXPECT_GE(f, 0.9f);
        EXPECT_LE(f, 1.1f);
    }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random::InitState(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}
