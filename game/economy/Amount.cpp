/*
 * Clamps amounts to finite values and tests whether gold covers a price.
 */
#include "game/economy/Amount.h"

#include <cmath>

namespace Amount {

double Held(double value) {
    // NaN would fail both comparisons below and pass through, so it is caught first.
    if (std::isnan(value)) return 0.0;
    if (value > kMax) return kMax;
    if (value < -kMax) return -kMax;
    return value;
}

bool CanPay(double gold, double price) {
    return price < kMax && gold >= price;
}

}  // namespace Amount
