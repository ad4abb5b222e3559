// Whole numbers in JSON read from outside the game (packaged files, settings, scripts).
// The parser keeps a number as a signed or an unsigned 64-bit integer or as a double, and
// turning one into a narrower integer is either undefined (a double out of range) or quietly
// wrong (a large unsigned one wraps to a negative), so a reader asks here first.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

// `v` as a T when it is a number that T holds exactly: an integer within T's range, or a
// double with no fraction within it (2.0 gives 2). None for a fraction, a number beyond T's
// range (1e300, 18446744073709551615 for an int) or a value that is not a number; a reader
// that takes only integers as written checks `is_number_integer()` first.
template <class T>
std::optional<T> JsonWholeNumber(const nlohmann::json& v) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (!std::in_range<T>(u)) return std::nullopt;
        return static_cast<T>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (!std::in_range<T>(i)) return std::nullopt;
        return static_cast<T>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // T's largest value plus one is 2^digits, exact as a double for every T.
        const double past = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::numeric_limits<T>::is_signed ? -past : 0.0;
        if (!(d >= lowest && d < past && std::trunc(d) == d)) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

}  // namespace engine
