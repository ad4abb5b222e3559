#include "engine/core/FloatText.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

// The C library prints and reads numbers exactly (correctly rounded) on every platform we
// build for; only the locale's decimal point differs. Printing goes through snprintf and the
// point is put back to '.'; reading hands strtod a text without any point ("12345e-3").

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// printf output with the locale's decimal point replaced by '.'.
std::string Printf(const char* format, int precision, double value) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, format, precision, value);
    std::string text;
    if (n < 0) return text;
    if (static_cast<std::size_t>(n) < sizeof buf) {
        text.assign(buf, static_cast<std::size_t>(n));
    } else {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::snprintf(text.data(), text.size(), format, precision, value);
        text.resize(static_cast<std::size_t>(n));
    }
    const char* point = std::localeconv()->decimal_point;
    if (point && std::strcmp(point, ".") != 0 && *point) {
        const auto at = text.find(point);
        if (at != std::string::npos) text.replace(at, std::strlen(point), ".");
    }
    return text;
}

// `value` (finite, > 0) rounded to `count` significant digits: the digits and the decimal
// exponent of the first one.
void Digits(double value, int count, std::string& digits, int& exponent) {
    const std::string text = Printf("%.*e", count - 1, value);
    digits.clear();
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    }
    exponent = std::atoi(text.c_str() + std::min(i + 1, text.size()));
}

// The digit string with its exponent as strtod reads it, with no decimal point.
std::string PointlessText(const std::string& digits, int exponent) {
    return digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
}

template <class T>
T ReadBack(const std::string& text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text.c_str(), nullptr);
    } else {
        return std::strtod(text.c_str(), nullptr);
    }
}

template <class T>
std::string Shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const T magnitude = std::fabs(value);
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    // The correctly rounded digits of each length in turn; where they do not read back,
    // the neighbour on the other side of the exact value may (near a power of two the
    // values that read back lie unevenly around it).
    std::string digits;
    int exponent = 0;
    for (int count = 1; count <= kMaxDigits; ++count) {
        Digits(static_cast<double>(magnitude), count, digits, exponent);
        if (ReadBack<T>(PointlessText(digits, exponent)) == magnitude) break;
        const unsigned long long n = std::stoull(digits);
        const int scale = exponent - count + 1;
        bool found = false;
        for (const unsigned long long candidate : {n + 1, n - 1}) {
            const std::string text = std::to_string(candidate);
            const std::string read = text + "e" + std::to_string(scale);
            if (candidate != 0 && ReadBack<T>(read) == magnitude) {
                digits = text;
                exponent = scale + static_cast<int>(text.size()) - 1;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    const int absExponent = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    if (absExponent < 10) scientific += '0';
    scientific += std::to_string(absExponent);

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: its exact value, as printf writes it (not the shortest digits
        // padded with zeros).
        fixed = Printf("%.*f", 0, static_cast<double>(magnitude));
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Case-insensitive match of `word` at `p`.
bool Matches(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last) return false;
        const char c = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c != *word) return false;
    }
    return true;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format fmt) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (Matches(p, last, "inf")) {
        p += 3;
        if (Matches(p, last, "inity")) p += 5;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (Matches(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') ||
                                 (*q >= 'A' && *q <= 'Z')))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value =
            negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }

    std::string digits;
    long long exponent = 0;  // of the last digit kept
    bool any = false;
    for (; p != last && IsDigit(*p); ++p) {
        any = true;
        if (!digits.empty() || *p != '0') digits += *p;
    }
    if (p != last && *p == '.') {
        const char* q = p + 1;
        bool fraction = false;
        for (; q != last && IsDigit(*q); ++q) {
            fraction = true;
            if (!digits.empty() || *q != '0') digits += *q;
            --exponent;
        }
        if (any || fraction) p = q;
        any = any || fraction;
    }
    if (!any) return {first, std::errc::invalid_argument};

    const bool allowExponent =
        (static_cast<int>(fmt) & static_cast<int>(std::chars_format::scientific)) != 0;
    const bool needExponent = fmt == std::chars_format::scientific;
    bool haveExponent = false;
    if (allowExponent && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool minus = false;
        if (q != last && (*q == '+' || *q == '-')) minus = *q++ == '-';
        if (q != last && IsDigit(*q)) {
            long long e = 0;
            for (; q != last && IsDigit(*q); ++q) {
                if (e < 1000000) e = e * 10 + (*q - '0');
            }
            exponent += minus ? -e : e;
            haveExponent = true;
            p = q;
        }
    }
    if (needExponent && !haveExponent) return {first, std::errc::invalid_argument};

    if (digits.empty()) {
        value = negative ? -T(0) : T(0);
        return {p, std::errc()};
    }
    // Past these the result is 0 or infinite whatever the digits; keeps the text short.
    const long long top = exponent + static_cast<long long>(digits.size());
    if (top > 100000) exponent = 100000;
    if (top < -100000) exponent = -100000 - static_cast<long long>(digits.size());
    const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    errno = 0;
    const T result = ReadBack<T>(text);
    if (errno == ERANGE && (result == 0 || std::isinf(result))) {
        return {p, std::errc::result_out_of_range};
    }
    value = result;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Copy(first, last, Shortest(value));
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Copy(first, last, Shortest(value));
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt,
                             int precision) {
    if (precision < 0) precision = 6;
    const char* format = fmt == std::chars_format::fixed        ? "%.*f"
                         : fmt == std::chars_format::scientific ? "%.*e"
                                                                : "%.*g";
    return Copy(first, last, Printf(format, precision, value));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}

}  // namespace engine
