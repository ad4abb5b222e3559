/*
 * Checks the text form in which numbers and integer lists are saved. A finite value must read back
 * exactly, and a text that is not well formed from end to end gives nullopt, never the part that
 * could be read.
 */
#include "game/economy/PrefText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(PrefText, DoublesReadBackBitForBit) {
    // 0.1 + 0.2 needs 17 significant digits to come back exactly, and the last two values are the
    // largest double and the smallest positive one.
    for (double value : {0.0, 33.0, 15.5, 40.59000062942505, 64516322.58204852, 0.1 + 0.2, -1234.5,
                         1e21, 1.7976931348623157e308, std::numeric_limits<double>::denorm_min()}) {
        const std::string text = PrefText::FromDouble(value);
        const std::optional<double> back = PrefText::ToDouble(text);
        // Asserted because reading an empty optional in the next line would be undefined.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, value) << text;
    }
    EXPECT_EQ(PrefText::FromDouble(33.0), "33");
    EXPECT_EQ(PrefText::FromDouble(0.1 + 0.2), "0.30000000000000004");
}

TEST(PrefText, OnlyWholeWellFormedTextsParse) {
    // Not numbers, or no number the game can make: "-nan" is what a NaN amount used to be
    // stored as, and 1e309 is beyond the largest double.
    for (const char* text : {"", " 1", "1 ", "12,5", "33x", "0x10", "--1", "nan", "-nan", "NaN",
                             "nan(1)", "inf", "-inf", "Infinity", "1e309", "-1e309"}) {
        EXPECT_EQ(PrefText::ToDouble(text), std::nullopt) << '"' << text << '"';
        EXPECT_EQ(PrefText::ToFloat(text), std::nullopt) << '"' << text << '"';
    }
    // Fits a double, but lies beyond the largest float, about 3.4e38.
    EXPECT_EQ(PrefText::ToFloat("3.5e38"), std::nullopt);
    EXPECT_EQ(PrefText::FromDouble(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(PrefText::FromDouble(std::nan("")), "");
    // One above the largest int, so it is refused and does not wrap round. The smallest int in the
    // next line still fits.
    EXPECT_EQ(PrefText::ToInt("2147483648"), std::nullopt);
    EXPECT_EQ(PrefText::ToInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(PrefText::ToDouble("1e+21"), 1e21);
}

TEST(PrefText, ListsAreCommaJoinedWithNothingElse) {
    EXPECT_EQ(PrefText::Join({3, 0, 7}), "3,0,7");
    EXPECT_EQ(PrefText::Join({}), "");
    EXPECT_EQ(PrefText::Join({-2147483647 - 1, 2147483647}), "-2147483648,2147483647");
    std::string kept = "older, longer text";
    // The old content is replaced, and none of the longer text is left behind the shorter result.
    PrefText::JoinInto({12, 5}, kept);
    EXPECT_EQ(kept, "12,5");
    EXPECT_EQ(PrefText::ToIntList("1,0,-3"), (std::vector<int>{1, 0, -3}));
    for (const char* text : {"", "1,", ",1", "1,,0", "1, 0", "1;0"}) {
        EXPECT_EQ(PrefText::ToIntList(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
