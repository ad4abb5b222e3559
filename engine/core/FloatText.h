// Floating-point numbers to text and back, with the same text on every platform and in
// every locale (the point is always '.'). Saves and shown numbers go through here, so a save
// written by one build reads back bit for bit in another.
//
// The calls follow <charconv>: the same arguments, results and error codes as
// std::to_chars/std::from_chars (which not every standard library we build with has for
// floating-point types):
// - ToChars(value): the shortest text that reads back to `value`, fixed or scientific
//   ("1e+21"), whichever is shorter, fixed on a tie; "inf", "-inf", "nan".
// - ToChars(value, fmt, precision): printf's %.Nf, %.Ne or %.Ng.
// - FromChars: an optional '-', then digits with an optional point and, as `fmt` allows, an
//   exponent; or "inf", "infinity", "nan". No blanks, no '+', no hexadecimal. A value out
//   of range gives errc::result_out_of_range and leaves `value` as it was.
// Text that does not fit in [first, last) gives errc::value_too_large.
#pragma once

#include <charconv>

namespace engine {

std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt,
                             int precision);

std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt = std::chars_format::general);

}  // namespace engine
