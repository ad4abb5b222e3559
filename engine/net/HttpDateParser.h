// HTTP dates in the three forms a server may send (RFC 7231, 7.1.1.1), read without any
// library: IMF-fixdate "Sun, 06 Nov 1994 08:49:37 GMT", RFC 850 "Sunday, 06-Nov-94
// 08:49:37 GMT" and asctime "Sun Nov  6 08:49:37 1994". The browser build reads the clock's
// Date headers with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Seconds since 1970-01-01 00:00:00 UTC (negative before); empty for any other text: an
// unknown day or month name, a day the month does not have, a time out of range, a zone
// other than GMT, trailing text. A second of 60 (a leap second) reads as 59. An RFC 850
// two-digit year is taken in the century that puts it at most 50 years after
// `currentYear` (e.g. "94" in 2026 is 1994, "70" is 2070).
std::optional<std::int64_t> ParseRfc7231Date(std::string_view text, int currentYear);

// The current year in UTC, by the device's clock.
int CurrentUtcYear();

}  // namespace engine
