// The browser's HTTP dates: our own parser (the page has no curl).
#include "engine/net/HttpDate.h"

#include "engine/net/HttpDateParser.h"

namespace engine {

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
    return ParseRfc7231Date(text, CurrentUtcYear());
}

}  // namespace engine
