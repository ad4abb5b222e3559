// Amounts of gold (doubles) at the top of their range. Prices grow by many orders of
// magnitude per hour of play, so a long game reaches the largest finite double: every
// amount the game computes or stores is held there instead of becoming infinite (and then
// NaN, as infinity minus infinity). A price held at the ceiling stands for one beyond every
// amount, so it can never be paid; gold held at the ceiling still pays every price below it.
#pragma once

#include <limits>

namespace Amount {

// The largest amount: 1.7976931348623157e308 (shown as "179.77cx").
inline constexpr double kMax = std::numeric_limits<double>::max();

// `value` held inside [-kMax, kMax]. NaN cannot come from finite amounts held this way;
// should one appear all the same it reads as 0, never as a stored or shown NaN.
double Held(double value);

// `gold` pays `price`: enough of it, and the price not held at the ceiling.
bool CanPay(double gold, double price);

}  // namespace Amount
