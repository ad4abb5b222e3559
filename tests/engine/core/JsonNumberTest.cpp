/*
 * Checks which JSON values engine::JsonWholeNumber accepts for integer types of several widths and
 * signs. Each table row holds a JSON text and the expected result; Check parses the text, converts
 * it and compares the optionals. The rows crowd around the ends of each type, where a rounded
 * comparison or a wrapping cast would give a wrong answer.
 */
#include "engine/core/JsonNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using nlohmann::json;

// The text parsed as JSON, then asked for as a T; `expected` is none where T cannot hold it.
template <class T>
struct Case {
    // Kept as text so that the parser chooses between integer and floating-point storage: "2" and
    // "2.0" take different routes to the same answer.
    const char* text;
    std::optional<T> expected;
};

template <class T>
void Check(const Case<T>& c) {
    // Names the JSON text in a failure, since all rows fail at the same line.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::JsonWholeNumber<T>(json::parse(c.text)), c.expected);
}

TEST(JsonWholeNumber, AnIntTakesEveryNumberItHoldsExactlyAndNothingElse) {
    // 18446744071562067968 is 2^64 - 2^31: its low 32 bits are those of INT32_MIN, so a plain
    // narrowing cast would wrongly take it for a valid int. The row "1e-300" must not be rounded
    // to 0 either.
    const Case<int> cases[] = {{"0", 0},
                               {"-0.0", 0},
                               {"2.0", 2},
                               {"-2147483648", INT32_MIN},
                               {"2147483647", INT32_MAX},
                               {"-2147483648.0", INT32_MIN},
                               {"2147483647.0", INT32_MAX},
                               {"2147483648", std::nullopt},
                               {"-2147483649", std::nullopt},
                               {"2147483647.5", std::nullopt},
                               {"2147483648.0", std::nullopt},
                               {"-2147483649.0", std::nullopt},
                               {"18446744073709551615", std::nullopt},
                               {"18446744071562067968", std::nullopt},
                               {"9223372036854775808", std::nullopt},
                               {"1e300", std::nullopt},
                               {"-1e300", std::nullopt},
                               {"3.5", std::nullopt},
                               {"-0.5", std::nullopt},
                               {"1e-300", std::nullopt},
                               {"\"7\"", std::nullopt},
                               {"true", std::nullopt},
                               {"null", std::nullopt},
                               {"[7]", std::nullopt}};
    for (const auto& c : cases)
        Check(c);
}

// At 64 bits the largest value is not a double: its neighbour 2^63 (or 2^64) is past it.
TEST(JsonWholeNumber, TheWidestIntegersStopAtTheirOwnEnds) {
    // -9223372036854777856 is -2^63 - 2048, the next double below INT64_MIN, so it is the closest
    // floating-point value that must be refused.
    const Case<std::int64_t> wide[] = {
        {"9223372036854775807", INT64_MAX},      {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775808.0", INT64_MIN},   {"9223372036854775808", std::nullopt},
        {"9223372036854775808.0", std::nullopt}, {"9.3e18", std::nullopt},
        {"-9223372036854777856.0", std::nullopt}};
    for (const auto& c : wide)
        Check(c);
    // 2^63 is too big for the signed type but fits here. Negative numbers are refused instead of
    // wrapping, while -0.0 counts as 0.
    const Case<std::uint64_t> unsignedWide[] = {{"18446744073709551615", UINT64_MAX},
                                                {"9223372036854775808.0", 1ull << 63},
                                                {"18446744073709551616.0", std::nullopt},
                                                {"-1", std::nullopt},
                                                {"-1.0", std::nullopt},
                                                {"-0.0", 0u}};
    for (const auto& c : unsignedWide)
        Check(c);
    // A narrow type shows wrapping at once: 256 cast to eight bits would be 0, and -1 would be
    // 255.
    const Case<std::uint8_t> small[] = {
        {"255", 255}, {"256", std::nullopt}, {"255.0", 255}, {"-1", std::nullopt}};
    for (const auto& c : small)
        Check(c);
}

}  // namespace
