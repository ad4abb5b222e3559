#include "engine/core/InplaceFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

using engine::InplaceFunction;

namespace {

TEST(InplaceFunction, CallsWithArgumentsAndGivesTheResult) {
    int base = 40;
    InplaceFunction<int(int, const std::string&)> f = [&base](int a, const std::string& s) {
        return base + a + static_cast<int>(s.size());
    };
    ASSERT_TRUE(f);
    EXPECT_EQ(f(1, "x"), 42);
    base = 0;
    EXPECT_EQ(f(2, "abc"), 5);
}

TEST(InplaceFunction, EmptyWhenMadeFromNothingAnEmptyStdFunctionOrANullPointer) {
    EXPECT_FALSE(InplaceFunction<void()>());
    EXPECT_FALSE(InplaceFunction<void()>(nullptr));
    EXPECT_FALSE(InplaceFunction<void()>(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(InplaceFunction<void()>(none));
    EXPECT_TRUE(InplaceFunction<void()>(std::function<void()>([] {})));
}

// Small and large callables alike: moving hands the callable on and leaves the source empty,
// and whatever it captured is released exactly once, when the last holder goes or is reset.
TEST(InplaceFunction, MovingAndResettingReleaseTheCapturesOnce) {
    auto token = std::make_shared<int>(7);
    std::array<char, 200> bulk{};  // too large to be kept inside
    {
        InplaceFunction<int()> small = [token] { return *token; };
        InplaceFunction<int()> large = [token, bulk] { return *token + bulk[0]; };
        EXPECT_EQ(token.use_count(), 3);
        InplaceFunction<int()> moved = std::move(small);
        InplaceFunction<int()> movedLarge;
        movedLarge = std::move(large);
        EXPECT_FALSE(small);  // NOLINT(bugprone-use-after-move): moved-from is empty
        EXPECT_FALSE(large);  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved(), 7);
        EXPECT_EQ(movedLarge(), 7);
        EXPECT_EQ(token.use_count(), 3);
        moved = nullptr;
        EXPECT_FALSE(moved);
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
