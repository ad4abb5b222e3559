/*
 * Checks ParseRfc7231Date, which turns the text of an HTTP date into seconds since 1970, or into
 * no value when the text breaks the format. Its second argument is a reference year, which decides
 * the century of a two-digit year. The cases cover accepted texts, that choice of century, and
 * refusals.
 */
#include "engine/net/HttpDateParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(HttpDateParser, ReadsTheThreeFormsOfADate) {
    const struct {
        const char* text;
        // A refused text is told by a missing value; -1 could not mark it, as it is a real time
        // just before 1970.
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 31 Dec 1969 23:59:59 GMT", -1},
        {"Wed, 01 Jan 2048 00:00:00 GMT", 2461449600},
        {"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},
        {"Sat, 31 Dec 2016 23:59:60 GMT", 1483228799},  // a leap second
        {"Fri, 12 Dec 2025 10:11:12 GMT", 1765534272},
        {"Fri Dec 12 10:11:12 2025", 1765534272},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRfc7231Date(c.text, 2026), c.seconds) << c.text;
    }
}

TEST(HttpDateParser, TakesATwoDigitYearAtMostFiftyYearsAhead) {
    // 2070 is 44 years after 2026, so 70 means 2070; 2077 would be 51 years after, so 77 falls
    // back to 1977.
    EXPECT_EQ(ParseRfc7231Date("Thursday, 01-Jan-70 00:00:00 GMT", 2026),
              ParseRfc7231Date("Tue, 01 Jan 2070 00:00:00 GMT", 2026));
    EXPECT_EQ(ParseRfc7231Date("Friday, 01-Jan-77 00:00:00 GMT", 2026),
              ParseRfc7231Date("Sat, 01 Jan 1977 00:00:00 GMT", 2026));
    // Seen from 2030, 2077 is only 47 years ahead.
    EXPECT_EQ(ParseRfc7231Date("Friday, 01-Jan-77 00:00:00 GMT", 2030),
              ParseRfc7231Date("Fri, 01 Jan 2077 00:00:00 GMT", 2030));
}

TEST(HttpDateParser, RefusesWhatIsNotADate) {
    for (const char* text : {
             "",
             "garbage",
             "Sun, 99 Foo 1994 08:49:37 GMT",
             "Sun, 31 Nov 1994 08:49:37 GMT",  // November has 30 days
             "Sun, 29 Feb 2023 08:49:37 GMT",  // not a leap year
             "Sun, 06 Nov 1994 24:00:00 GMT",
             "Sun, 06 Nov 1994 08:60:00 GMT",
             "Sun, 06 Nov 1994 08:49:37 UTC",  // only GMT is allowed
             "Sun, 06 Nov 1994 08:49:37 GMT x",
             "Sun, 6 Nov 1994 08:49:37 GMT",  // two digits for the day
             "Sunday, 06-Nov-1994 08:49:37 GMT",
             "Sun Nov 6 08:49:37 1994",  // asctime pads the day with a blank
             "Sun, 06 Nov 1994 08:49 GMT",
         }) {
        EXPECT_EQ(ParseRfc7231Date(text, 2026), std::nullopt) << '"' << text << '"';
    }
    // The length of 30 keeps the bytes behind the NUL; built from the bare literal, the string
    // would end at 1994.
    EXPECT_EQ(ParseRfc7231Date(std::string("Sun, 06 Nov 1994\0 08:49:37 GMT", 30), 2026),
              std::nullopt);
}

}  // namespace
}  // namespace engine
