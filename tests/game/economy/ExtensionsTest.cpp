/*
 * Checks the short text shown for money amounts, where each step along the suffix table stands for
 * another factor of a thousand. A table of amounts and texts drives the main test, and a second
 * test looks at the places where the suffix letters change. The last two make sure that neither
 * the C locale nor an ordinary amount has side effects on the text or the log.
 */
#include "game/economy/Extensions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace {

struct CurrencyCase {
    double amount;
    const char* text;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// 123456 is 123.456 thousands, hence "123.46A", while a whole quotient such as 12 drops its
// decimals. The suffix is chosen before the two-decimal rounding: 999999 gives 999.999, which
// rounds to "1000A" and does not move on to B.
const CurrencyCase kCases[] = {
    // Below one, in either direction, is nothing.
    CurrencyCase{0.0, "0"},
    CurrencyCase{0.5, "0"},
    CurrencyCase{-0.999, "0"},
    CurrencyCase{1.0, "1"},
    CurrencyCase{-1.0, "-1"},
    // Below a thousand: the integer part, never rounded up...
    CurrencyCase{999.99, "999"},
    CurrencyCase{999.999, "999"},
    // ...unless seven significant digits already round to 1000.
    CurrencyCase{999.99995, "1A"},
    CurrencyCase{1000.0, "1A"},
    CurrencyCase{1050.0, "1.05A"},
    CurrencyCase{1100.0, "1.10A"},
    CurrencyCase{1500.0, "1.50A"},
    CurrencyCase{12000.0, "12A"},
    CurrencyCase{100000.0, "100A"},
    CurrencyCase{123456.0, "123.46A"},
    CurrencyCase{999999.0, "1000A"},
    CurrencyCase{1000000.0, "1B"},
    CurrencyCase{1234567.0, "1.23B"},
    CurrencyCase{12e6, "12B"},
    CurrencyCase{-1234.0, "-1.23A"},
    // The suffix table's corners.
    CurrencyCase{1e66, "1V"},
    CurrencyCase{1e78, "1Z"},
    CurrencyCase{1e81, "1AA"},
    CurrencyCase{1e141, "1AU"},
    CurrencyCase{1e144, "1av"},
    CurrencyCase{1e159, "1ba"},
    CurrencyCase{1e306, "1cx"},
    CurrencyCase{std::numeric_limits<double>::max(), "179.77cx"},
    CurrencyCase{-std::numeric_limits<double>::max(), "-179.77cx"},
    CurrencyCase{kInf, "Infinity"},
    CurrencyCase{-kInf, "Infinity"},
    CurrencyCase{std::numeric_limits<double>::quiet_NaN(), "0"},
};

TEST(CurrencyText, ShowsEachAmountWithItsSuffix) {
    for (const CurrencyCase& c : kCases) {
        EXPECT_EQ(Extensions::ToCurrencyString(c.amount), c.text) << "amount " << c.amount;
    }
}

TEST(CurrencyUnits, SwitchToLowerCaseAfterAU) {
    // The size is asserted first because the lines below index up to 102. That is the highest step
    // a double can need: its range ends near 1.8e308, and 306 / 3 = 102.
    ASSERT_EQ(Extensions::CurrencyUnits.size(), 103u);
    EXPECT_EQ(Extensions::CurrencyUnits[0], "");
    EXPECT_EQ(Extensions::CurrencyUnits[1], "A");
    EXPECT_EQ(Extensions::CurrencyUnits[22], "V");
    EXPECT_EQ(Extensions::CurrencyUnits[26], "Z");
    EXPECT_EQ(Extensions::CurrencyUnits[27], "AA");
    EXPECT_EQ(Extensions::CurrencyUnits[47], "AU");
    EXPECT_EQ(Extensions::CurrencyUnits[48], "av");
    EXPECT_EQ(Extensions::CurrencyUnits[52], "az");
    EXPECT_EQ(Extensions::CurrencyUnits[53], "ba");
    EXPECT_EQ(Extensions::CurrencyUnits[78], "bz");
    EXPECT_EQ(Extensions::CurrencyUnits[79], "ca");
    EXPECT_EQ(Extensions::CurrencyUnits[102], "cx");
}

TEST(CurrencyText, KeepsThePointUnderACommaLocale) {
    // Copied into a string, because a later setlocale call may overwrite the buffer it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    // The amount is converted under the comma locale, and the old locale is put back before the
    // skip or the check, so neither way out leaves the process with a changed locale.
    const std::string text = Extensions::ToCurrencyString(1500.0);
    std::setlocale(LC_ALL, previous.c_str());
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(text, "1.50A") << "under " << chosen;
}

TEST(CurrencyText, WritesNoLogLineForOrdinaryAmounts) {
    engine::Log::ClearLines();
    Extensions::ToCurrencyString(123456.0);
    Extensions::ToCurrencyString(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(engine::Log::Lines().empty());
}

}  // namespace
