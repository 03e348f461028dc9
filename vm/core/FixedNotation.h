#pragma once

#include <cstdint>

#include "vm/core/NumericUtil.h"

namespace vexcore {

// toFixed's text of a finite value: count digits after the point (0 to 20; no point for 0), rounded
// from the exact binary value of the double, a value exactly halfway rounding away from zero. So 0.9
// with 0 digits is "1", 0.05 with 1 is "0.1" (the double is 0.05000000000000000277...) and 1.005 with
// 2 is "1.00" (1.00499999999999989...). A negative value keeps its sign even when every digit is 0
// ("-0.00" for -0.001); -0 prints as 0. Values of 10^21 and more print all their integer digits.
[[nodiscard]] NumericUtil::DoubleText fixedNotation(double value, int32_t count);

}  // namespace vexcore
