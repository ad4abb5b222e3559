/*
 * Converts between numbers and their stored text. The public parsers are thin wrappers over Parse,
 * and the number writers over Shortest; the list functions build on ToInt and to_chars. Parsing
 * failures come back as an empty optional, never as a substitute value, so the caller picks the
 * fallback.
 */
#include "game/economy/PrefText.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include "engine/core/FloatText.h"

namespace PrefText {

namespace {

template <class T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = engine::FromChars(first, last, value);
    } else {
        result = std::from_chars(first, last, value);
    }
    const auto [end, ec] = result;
    // The end check rejects trailing text: "12abc" parses as 12 but stops at the "a". Leading
    // spaces and a plus sign fail too, as from_chars accepts neither.
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // Needed because from_chars reads "inf" and "nan" as valid floating-point numbers.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// The result points into buf, so it is valid only while the caller's buffer lives and is not
// rewritten.
template <class T>
std::string_view Shortest(T value, char (&buf)[kNumberTextSize]) {
    if (!std::isfinite(value)) return {};
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(end - buf))
                             : std::string_view();
}

}  // namespace

std::string FromDouble(double value) {
    char buf[kNumberTextSize];
    return std::string(Shortest(value, buf));
}
std::string FromFloat(float value) {
    char buf[kNumberTextSize];
    return std::string(Shortest(value, buf));
}
std::string_view FromDouble(double value, char (&buffer)[kNumberTextSize]) {
    return Shortest(value, buffer);
}

std::optional<double> ToDouble(std::string_view text) {
    return Parse<double>(text);
}
std::optional<float> ToFloat(std::string_view text) {
    return Parse<float>(text);
}
std::optional<int> ToInt(std::string_view text) {
    return Parse<int>(text);
}

std::optional<std::vector<int>> ToIntList(std::string_view text) {
    std::vector<int> values;
    for (;;) {
        const auto comma = text.find(',');
        // Without a comma, substr takes the whole rest, the last part. "1,,0" gives 1, then an
        // empty part that fails the entire list.
        const auto value = ToInt(text.substr(0, comma));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

std::string Join(const std::vector<int>& values) {
    std::string text;
    JoinInto(values, text);
    return text;
}

void JoinInto(const std::vector<int>& values, std::string& text) {
    text.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, values[i]).ptr;
        text.append(digits, end);
    }
}

}  // namespace PrefText
