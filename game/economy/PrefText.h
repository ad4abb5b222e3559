// Text forms of the values the preference store keeps as strings: doubles, floats, integers
// and comma-joined integer lists. Locale-independent (the point is the decimal separator);
// a parse succeeds only when the whole text is one well-formed, finite value ("nan", "inf"
// and numbers beyond the type's range fail). Pure functions of their text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PrefText {

// Shortest text that reads back to the same value ("33", "40.59000062942505", "1e+21"). A
// value that is not finite has no text that reads back ("" is returned).
std::string FromDouble(double value);
std::string FromFloat(float value);
// FromDouble's text written into `buffer` (no allocation); a view of it.
inline constexpr std::size_t kNumberTextSize = 64;
std::string_view FromDouble(double value, char (&buffer)[kNumberTextSize]);

std::optional<double> ToDouble(std::string_view text);
std::optional<float> ToFloat(std::string_view text);
std::optional<int> ToInt(std::string_view text);
// "1,0,0" → {1, 0, 0}. Empty optional when any part is not a 32-bit integer (so "" and
// "1,,0" fail too).
std::optional<std::vector<int>> ToIntList(std::string_view text);

// {3, 0, 7} → "3,0,7": no spaces, no trailing comma.
std::string Join(const std::vector<int>& values);
// The same into `text` (replacing what it held), which keeps its storage.
void JoinInto(const std::vector<int>& values, std::string& text);

}  // namespace PrefText
