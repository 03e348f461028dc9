#pragma once

#include <cstdint>

#include "vm/core/NumericUtil.h"

namespace vexcore {

// The texts of toFixed, toPrecision and toExponential for a finite value, rounded from the exact
// binary value of the double, a value exactly halfway rounding away from zero: 0.9 with 0 fixed digits
// is "1", 0.05 with 1 is "0.1" (the double is 0.05000000000000000277...), 1.005 with 2 is "1.00"
// (1.00499999999999989...), 1e-7 with 2 exponential digits "1.00e-7". A negative value keeps its
// sign even when every digit shown is 0.

// count (0 to 20) digits after the point, no point for 0; -0 prints as 0, and values of 10^21 and
// more print all their integer digits.
[[nodiscard]] NumericUtil::DoubleText fixedNotation(double value, int32_t count);

// count (1 to 21) significant digits of a value other than 0: "0.000ddd" when the rounded value is
// below 1, "d.ddde+N" when its integer part needs more than count digits, else "ddd.ddd".
[[nodiscard]] NumericUtil::DoubleText precisionNotation(double value, int32_t count);

// One digit, then count (0 to 20) more after a point, of a value other than 0, and the exponent
// ("e+N", "e-N"), which is left out when it is 0.
[[nodiscard]] NumericUtil::DoubleText exponentialNotation(double value, int32_t count);

}  // namespace vexcore
