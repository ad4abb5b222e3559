#include "engine/net/HttpDate.h"

#include <string>

#include "engine/net/CurlLibrary.h"

namespace engine {

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
    // curl_getdate reads a C string: a NUL inside would cut the text short unseen.
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string copy(text);
    const CurlApi* curl = Curl();
    if (!curl) return std::nullopt;
    const time_t t = curl->getdate(copy.c_str(), nullptr);
    if (t == static_cast<time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

}  // namespace engine
