// HTTP dates ("Sun, 06 Nov 1994 08:49:37 GMT", and the older RFC 850 and asctime forms) to
// Unix time, for the game's network clock (a server's Date: header).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Seconds since 1970-01-01 UTC, on curl_getdate; empty when `text` is not a date curl can
// read. (curl_getdate cannot tell the date 1969-12-31 23:59:59 from a failure; it is empty.)
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

}  // namespace engine
