/*
 * Pins down the number texts made by engine::ToChars and read by engine::FromChars. The Text
 * helpers turn a result into a string, or "error" on failure, so that expectations compare plain
 * strings. Fixed tables cover chosen values and malformed input, and a pseudo-random sweep checks
 * that writing and then reading restores the same bits. The last tests cover a changed C locale
 * and a buffer that is too short.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// ToChars writes no terminating zero, so the string is built from the start of the buffer and the
// returned end.
std::string Text(double value) {
    char buf[64];
    const auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

std::string Text(float value) {
    char buf[64];
    const auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

std::string Text(double value, std::chars_format fmt, int precision) {
    // Fixed notation can be long: the largest double has 309 digits before the point, so 64
    // characters would not do.
    char buf[400];
    const auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value, fmt, precision);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

// These texts are what saves hold: every build must write exactly them.
TEST(FloatText, ShortestTextsAreTheSameEverywhere) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {33.0, "33"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {123456789012345680000.0, "123456789012345683968"},  // fixed is shorter: exact digits
        {1e-5, "1e-05"},
        {0.0001, "1e-04"},  // scientific is shorter
        {0.001, "0.001"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        // Shortest digits that are not the nearest of their length.
        {6.2434971006319845e+144, "6.243497100631985e+144"},
        {5.684341886080802e-14, "5.684341886080802e-14"},
        {64516322.58204852, "64516322.58204852"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.value), c.text);
    }
    EXPECT_EQ(Text(40.5f), "40.5");
    EXPECT_EQ(Text(0.3f), "0.3");
    EXPECT_EQ(Text(16777216.0f), "16777216");
    EXPECT_EQ(Text(1e10f), "1e+10");
    EXPECT_EQ(Text(3.4028235e38f), "3.4028235e+38");
    // The smallest float is about 1.4e-45, yet one digit is enough to tell it from its neighbours.
    EXPECT_EQ(Text(1e-45f), "1e-45");

    EXPECT_EQ(Text(1234.0, std::chars_format::scientific, 6), "1.234000e+03");
    EXPECT_EQ(Text(2.675, std::chars_format::fixed, 2), "2.67");  // 2.67499999…
    EXPECT_EQ(Text(0.125, std::chars_format::fixed, 2), "0.12");  // ties to even
    // A one followed by 300 digits, with no point because the precision is 0.
    EXPECT_EQ(Text(1e300, std::chars_format::fixed, 0).size(), 301u);
}

// A number's bits (the browser's standard library has no std::bit_cast yet).
template <class Int, class Float>
Int Bits(Float value) {
    // Int must be as wide as Float, since the copy takes sizeof(Int) bytes out of the value.
    Int bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(FloatText, ShortestTextReadsBackBitForBit) {
    // A spread of bit patterns, finite ones only.
    std::uint64_t bits = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        // A xorshift step. It never turns a nonzero state into zero, so the sequence does not get
        // stuck, and it is the same in every run.
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs are left out; this also skips the float check for that round.
        if (!std::isfinite(value)) continue;
        const std::string text = Text(value);
        double back = 0.0;
        const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        // The reader must use up the whole text, not just a prefix that happens to give the right
        // value.
        ASSERT_EQ(end, text.data() + text.size()) << text;
        // Comparing bits also tells -0.0 from 0.0, which == takes as equal.
        ASSERT_EQ(Bits<std::uint64_t>(back), Bits<std::uint64_t>(value)) << text;

        float f;
        // The low half of the same pattern serves as the float's bits.
        const auto fbits = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &fbits, sizeof f);
        if (!std::isfinite(f)) continue;
        const std::string ftext = Text(f);
        float fback = 0.0f;
        engine::FromChars(ftext.data(), ftext.data() + ftext.size(), fback);
        ASSERT_EQ(Bits<std::uint32_t>(fback), Bits<std::uint32_t>(f)) << ftext;
    }
}

TEST(FloatText, ReadingFollowsCharconv) {
    const struct {
        const char* text;
        std::chars_format fmt;
        std::errc ec;
        int used;  // characters consumed
        double value;
    } cases[] = {
        {"12.5", std::chars_format::general, std::errc(), 4, 12.5},
        {"-.5", std::chars_format::general, std::errc(), 3, -0.5},
        {"5.", std::chars_format::general, std::errc(), 2, 5.0},
        {"00012.5e2", std::chars_format::general, std::errc(), 9, 1250.0},
        {"1e", std::chars_format::general, std::errc(), 1, 1.0},
        {"1e+", std::chars_format::general, std::errc(), 1, 1.0},
        {"1.5E3x", std::chars_format::general, std::errc(), 5, 1500.0},
        {"1.5e3", std::chars_format::fixed, std::errc(), 3, 1.5},
        {"15", std::chars_format::scientific, std::errc::invalid_argument, 0, 7.0},
        {"-infinity", std::chars_format::general, std::errc(), 9,
         -std::numeric_limits<double>::infinity()},
        {"1e400", std::chars_format::general, std::errc::result_out_of_range, 5, 7.0},
        {"1e-400", std::chars_format::general, std::errc::result_out_of_range, 6, 7.0},
        {"+1", std::chars_format::general, std::errc::invalid_argument, 0, 7.0},
        {" 1", std::chars_format::general, std::errc::invalid_argument, 0, 7.0},
        {".", std::chars_format::general, std::errc::invalid_argument, 0, 7.0},
        {"-", std::chars_format::general, std::errc::invalid_argument, 0, 7.0},
        {"e5", std::chars_format::general, std::errc::invalid_argument, 0, 7.0},
        {"0x10", std::chars_format::general, std::errc(), 1, 0.0},
    };
    for (const auto& c : cases) {
        // A marker no successful case yields: rows that expect 7.0 check that a failed read leaves
        // the variable alone.
        double value = 7.0;
        const char* end = c.text + std::strlen(c.text);
        const auto result = engine::FromChars(c.text, end, value, c.fmt);
        EXPECT_EQ(result.ec, c.ec) << c.text;
        // An out-of-range number is still consumed whole, as "1e400" with 5, while invalid text
        // consumes nothing. An exponent without digits is not consumed: "1e+" stops after 1.
        EXPECT_EQ(result.ptr - c.text, c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    double nan = 0.0;
    const char nanText[] = "nan(123)";
    // The eight characters include the parenthesised part, so the end must lie after the closing
    // bracket.
    EXPECT_EQ(engine::FromChars(nanText, nanText + 8, nan).ptr, nanText + 8);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(FloatText, ALocaleWithADecimalCommaChangesNothing) {
    // Copied into a string, because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    const std::string shortest = Text(1234.5);
    const std::string fixed = Text(1234.5, std::chars_format::fixed, 2);
    double back = 0.0;
    const char text[] = "1234.5";
    const auto [end, ec] = engine::FromChars(text, text + 6, back);
    // The old locale is restored before the first expectation, so the checks and later tests do
    // not run under the comma locale.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(shortest, "1234.5");
    EXPECT_EQ(fixed, "1234.50");
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(end, text + 6);
    EXPECT_EQ(back, 1234.5);
}

TEST(FloatText, TooSmallABufferIsReported) {
    char buf[4];
    // The shortest text here has 19 characters and the buffer holds 4; "1.5" needs just 3 and
    // fits.
    EXPECT_EQ(engine::ToChars(buf, buf + sizeof buf, 0.1 + 0.2).ec, std::errc::value_too_large);
    EXPECT_EQ(engine::ToChars(buf, buf + sizeof buf, 1.5).ec, std::errc());
}

}  // namespace
