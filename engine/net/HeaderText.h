// Small text helpers for HTTP header lines, shared by the desktop's and the browser's web
// requests.
#pragma once

#include <string_view>

namespace engine::headertext {

// ASCII case-insensitive equality (header names, URL schemes).
bool EqualsNoCase(std::string_view a, std::string_view b);
// Without leading and trailing spaces, tabs and line ends.
std::string_view Trim(std::string_view s);

}  // namespace engine::headertext
