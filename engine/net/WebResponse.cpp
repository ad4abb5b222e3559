// What the desktop's and the browser's web requests share: the header lookup of a response,
// the text helpers for header lines and the request with only a time-out.
#include <utility>

#include "engine/net/HeaderText.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace headertext {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace headertext

std::string WebResponse::Header(const std::string& name) const {
    auto it = headers.find(name);
    if (it != headers.end()) return it->second;
    for (const auto& [key, value] : headers) {
        if (headertext::EqualsNoCase(key, name)) return value;
    }
    return "";
}

void WebRequests::Get(const std::string& url, long timeoutMs, Callback done) {
    WebRequestOptions options;
    options.timeoutMs = timeoutMs;
    Get(url, options, std::move(done));
}

}  // namespace engine
