// The one text format of gold amounts: a letter suffix per power of one thousand
// (1500 is "1.50A", twelve million "12B"). Independent of the process locale: the decimal
// separator is always the point.
#pragma once

#include <array>
#include <string>
#include <string_view>

class Extensions {
public:
    // Suffix by decimal exponent / 3: "" for units, "A" thousands, ... "Z", "AA".."AU", then
    // lower case from index 48: "av".."az", "ba".."bz", "ca".."cx". 103 entries cover every
    // finite double (exponent at most 308).
    static const std::array<std::string_view, 103> CurrencyUnits;

    // Display text of an amount: "0" for amounts in (-1, 1) and for NaN, "Infinity" for
    // either infinity; else the sign, the digits (below 1000 the integer part; above, the
    // rounded mantissa scaled into 1..1000 with two decimals, every ".00" removed) and the
    // suffix. No side effects.
    static std::string ToCurrencyString(double number);
};
