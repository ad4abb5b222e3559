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

// Texts are built in fixed buffers on the stack: formatting a number (a save of the gold
// every second, a shown amount) makes no heap allocation.
constexpr std::size_t kBuffer = 512;

std::to_chars_result Copy(char* first, char* last, const char* text, std::size_t size) {
    if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
    return {std::copy(text, text + size, first), std::errc()};
}

// The locale's decimal point in `text` (of `size` chars) replaced by '.'; the new size.
std::size_t PointToDot(char* text, std::size_t size) {
    const char* point = std::localeconv()->decimal_point;
    if (!point || !*point || std::strcmp(point, ".") == 0) return size;
    const std::size_t width = std::strlen(point);
    for (std::size_t at = 0; at + width <= size; ++at) {
        if (std::memcmp(text + at, point, width) != 0) continue;
        text[at] = '.';
        std::memmove(text + at + 1, text + at + width, size - at - width);
        return size - width + 1;
    }
    return size;
}

// printf output with the locale's decimal point replaced by '.', into `buf` (NUL-ended);
// its size, or -1 when it does not fit or cannot be printed.
int Printf(char* buf, std::size_t capacity, const char* format, int precision, double value) {
    const int n = std::snprintf(buf, capacity, format, precision, value);
    if (n < 0 || static_cast<std::size_t>(n) >= capacity) return -1;
    const std::size_t size = PointToDot(buf, static_cast<std::size_t>(n));
    buf[size] = '\0';
    return static_cast<int>(size);
}

// The same for a text of any length (a fixed format with a large precision), on the heap.
std::string PrintfLong(const char* format, int precision, double value) {
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    if (n < 0) return std::string();
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.resize(PointToDot(text.data(), static_cast<std::size_t>(n)));
    return text;
}

// `value` (finite, > 0) rounded to `count` (at most 17) significant digits: the digits
// (NUL-ended) and the decimal exponent of the first one; the number of digits.
int Digits(double value, int count, char (&digits)[32], int& exponent) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    int size = 0;
    int i = 0;
    for (; i < n && text[i] != 'e'; ++i) {
        if (text[i] >= '0' && text[i] <= '9' && size < 31) digits[size++] = text[i];
    }
    digits[size] = '\0';
    exponent = i < n ? std::atoi(text + i + 1) : 0;
    return size;
}

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Digits `digits` times ten to `scale` as strtod reads it (no decimal point) reads back to
// `magnitude`.
template <class T>
bool ReadsBack(const char* digits, int scale, T magnitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%se%d", digits, scale);
    return ReadBack<T>(text) == magnitude;
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    auto put = [first, last](const char* text) {
        return Copy(first, last, text, std::strlen(text));
    };
    if (std::isnan(value)) return put(std::signbit(value) ? "-nan" : "nan");
    const bool negative = std::signbit(value);
    if (std::isinf(value)) return put(negative ? "-inf" : "inf");
    if (value == 0) return put(negative ? "-0" : "0");
    const T magnitude = std::fabs(value);
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    // The correctly rounded digits of each length in turn; where they do not read back,
    // the neighbour on the other side of the exact value may (near a power of two the
    // values that read back lie unevenly around it).
    char digits[32] = {};
    int size = 0;
    int exponent = 0;
    for (int count = 1; count <= kMaxDigits; ++count) {
        size = Digits(static_cast<double>(magnitude), count, digits, exponent);
        if (ReadsBack<T>(digits, exponent - size + 1, magnitude)) break;
        const unsigned long long n = std::strtoull(digits, nullptr, 10);
        const int scale = exponent - count + 1;
        bool found = false;
        for (const unsigned long long candidate : {n + 1, n - 1}) {
            char text[32];
            const int length = std::snprintf(text, sizeof text, "%llu", candidate);
            if (candidate != 0 && ReadsBack<T>(text, scale, magnitude)) {
                std::memcpy(digits, text, static_cast<std::size_t>(length) + 1);
                size = length;
                exponent = scale + length - 1;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    while (size > 1 && digits[size - 1] == '0')
        digits[--size] = '\0';
    const int count = size;

    char scientific[64];
    {
        const int absExponent = exponent < 0 ? -exponent : exponent;
        std::snprintf(scientific, sizeof scientific, "%s%c%s%s%s%02d", negative ? "-" : "",
                      digits[0], count > 1 ? "." : "", digits + 1, exponent < 0 ? "e-" : "e+",
                      absExponent);
    }

    char fixed[kBuffer];
    std::size_t fixedSize = 0;
    auto append = [&fixed, &fixedSize](const char* text, std::size_t n) {
        std::memcpy(fixed + fixedSize, text, n);
        fixedSize += n;
    };
    if (negative) append("-", 1);
    if (exponent >= count - 1) {
        // A whole number: its exact value, as printf writes it (not the shortest digits
        // padded with zeros). At most 309 digits for a double.
        const int n = Printf(fixed + fixedSize, sizeof fixed - fixedSize, "%.*f", 0,
                             static_cast<double>(magnitude));
        fixedSize += n > 0 ? static_cast<std::size_t>(n) : 0;
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        append(digits, whole);
        append(".", 1);
        append(digits + whole, static_cast<std::size_t>(count) - whole);
    } else {
        // At most 323 zeros after the point, then the digits.
        append("0.", 2);
        for (int i = 0; i < -exponent - 1; ++i)
            append("0", 1);
        append(digits, static_cast<std::size_t>(count));
    }
    const std::size_t scientificSize = std::strlen(scientific);
    return scientificSize < fixedSize ? Copy(first, last, scientific, scientificSize)
                                      : Copy(first, last, fixed, fixedSize);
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
    const T result = ReadBack<T>(text.c_str());
    if (errno == ERANGE && (result == 0 || std::isinf(result))) {
        return {p, std::errc::result_out_of_range};
    }
    value = result;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Shortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Shortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt,
                             int precision) {
    if (precision < 0) precision = 6;
    const char* format = fmt == std::chars_format::fixed        ? "%.*f"
                         : fmt == std::chars_format::scientific ? "%.*e"
                                                                : "%.*g";
    char buf[kBuffer];
    const int n = Printf(buf, sizeof buf, format, precision, value);
    if (n >= 0) return Copy(first, last, buf, static_cast<std::size_t>(n));
    const std::string text = PrintfLong(format, precision, value);
    return Copy(first, last, text.data(), text.size());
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
