#include "vm/core/DecimalToDouble.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vexcore {

double DecimalToDouble::toDouble(int64_t power) const {
    if (digitCount_ == 0) return 0;
    power += droppedDigits_;
    // The value lies in [10^(decimalExponent - 1), 10^decimalExponent).
    int64_t decimalExponent = digitCount_ + power;
    if (decimalExponent > 310) return std::numeric_limits<double>::infinity();
    if (decimalExponent < -323) return 0;  // below 10^-324, less than half the smallest subnormal

    // The kept digits (plus a final 1 standing for the non-zero dropped digits) and the power as
    // "DDD...e-PPP": the standard reader rounds that exactly to the nearest double, ties to even.
    char text[maxDigits + 2 + std::numeric_limits<int64_t>::digits10 + 2];
    std::copy(digits_, digits_ + digitCount_, text);
    char* end = text + digitCount_;
    if (droppedNonZero_) {
        *end++ = '1';
        power -= 1;
    }
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, power).ptr;
    double value = 0;
    // Out of range only past the largest double or below half the smallest subnormal.
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
        return decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0;
    }
    return value;
}

}  // namespace vexcore
