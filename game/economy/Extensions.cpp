/*
 * Formats a gold amount by way of its scientific notation. ToCurrencyString has Scientific round
 * the magnitude, splits that text into mantissa and exponent, and lets the exponent choose both
 * the suffix and the scaling of the digits. Rounding comes before the suffix is chosen, so
 * 999.99999 becomes 1.000000E+003 and shows "1A".
 */
#include "game/economy/Extensions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"

// The index is the exponent divided by 3, so the order is part of the format: moving or dropping
// an entry changes every larger amount's suffix.
const std::array<std::string_view, 103> Extensions::CurrencyUnits = {
    "",   "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",
    "O",  "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "AA", "AB", "AC",
    "AD", "AE", "AF", "AG", "AH", "AI", "AJ", "AK", "AL", "AM", "AN", "AO", "AP", "AQ", "AR",
    "AS", "AT", "AU", "av", "aw", "ax", "ay", "az", "ba", "bb", "bc", "bd", "be", "bf", "bg",
    "bh", "bi", "bj", "bk", "bl", "bm", "bn", "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv",
    "bw", "bx", "by", "bz", "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cj", "ck",
    "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv", "cw", "cx",
};

namespace {

// Shortest text that reads back to the same double, for the warning line.
std::string ShortestText(double value) {
    char buf[64];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// |value| as mantissa with six decimals, "E", a sign and an exponent of at least three
// digits: 1234 is "1.234000E+003". A value that is not a number gives "NaN" (no exponent).
std::string Scientific(double value) {
    if (std::isnan(value)) return "NaN";
    char buf[64];
    auto [end, ec] =
        engine::ToChars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    if (ec != std::errc()) return "NaN";
    std::string text(buf, end);  // "1.234000e+03"
    const auto e = text.find('e');
    // The sign sits at e + 1 and the exponent digits start at e + 2, so both must lie within the
    // text.
    if (e == std::string::npos || e + 2 > text.size()) return text;
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return text.substr(0, e) + "E" + text[e + 1] + digits;
}

void EraseAll(std::string& text, std::string_view what) {
    // The search resumes at the erase position, since the following text has moved down to it.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

}  // namespace

std::string Extensions::ToCurrencyString(double number) {
    // Also guarantees that any finite number going on has a magnitude of at least 1, hence an
    // exponent with a plus sign.
    if (number > -1.0 && number < 1.0) return "0";
    if (std::isinf(number)) return "Infinity";
    const std::string sign = number < 0.0 ? "-" : "";
    const double magnitude = std::fabs(number);

    const std::string text = Scientific(magnitude);
    const auto plus = text.find('+');
    // Only "NaN" gets here without a plus sign, which is how a NaN amount comes to show "0".
    if (plus == std::string::npos) return "0";
    const std::string mantissaText = text.substr(0, text.find('E'));
    const std::string exponentText = text.substr(plus + 1);

    int e = 0;
    const auto [end, ec] =
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), e);
    // A finite double cannot fail the range test: 308 / 3 is 102, the last index of the table.
    if (ec != std::errc() || end != exponentText.data() + exponentText.size() || e < 0 ||
        e / 3 >= static_cast<int>(CurrencyUnits.size())) {
        engine::Log::Warning("Failed - ToCurrentString(" + ShortestText(number) +
                             ") : partSplit[1] = " + exponentText);
        return "0";
    }

    std::string digits;
    if (e < 3) {
        // Cuts instead of rounding: 999.9 shows "999".
        digits = std::to_string(static_cast<long long>(magnitude));
    } else {
        // The mantissa as written, already rounded to seven significant digits, so that
        // 999999 reads as 9.999990 and shows "1000A" rather than "1B".
        double m = 0.0;
        engine::FromChars(mantissaText.data(), mantissaText.data() + mantissaText.size(), m);
        // Moves the point by the exponent's remainder. Twelve million is 1.200000E+007: 7 % 3 is
        // 1, so m becomes 12, prints as "12.00", loses its ".00" and takes suffix 7 / 3 = 2, "B".
        m *= std::pow(10.0, e % 3);
        char buf[64];
        auto [fixedEnd, fixedEc] =
            engine::ToChars(buf, buf + sizeof buf, m, std::chars_format::fixed, 2);
        digits = fixedEc == std::errc() ? std::string(buf, fixedEnd) : std::string("0");
        EraseAll(digits, ".00");
    }
    return sign + digits + std::string(CurrencyUnits[e / 3]);
}
