/*
 * Small floating-point and clamping helpers that settle edge cases such as a zero divisor or a
 * value out of range.
 */
#include "base/numeric/NumericHelpers.h"

#include <bit>
#include <cmath>
#include <limits>

namespace lumio {

double makeNaN() { return std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF}); }

double makeInfinity() { return std::numeric_limits<double>::infinity(); }

// IEEE comparison is already false when either side is NaN.
bool doubleEquals(double a, double b) { return a == b; }

// The test matches -0.0 as well, so either zero yields the bit pattern of makeNaN.
double fmodOrNaN(double a, double b) { return b == 0 ? makeNaN() : std::fmod(a, b); }

// Negative values are mirrored before floor: -2.7 gives -floor(2.7) = -2.
double truncateToward0(double x) { return x < 0 ? -std::floor(-x) : std::floor(x); }

double roundHalfUp(double x) { return std::floor(x + 0.5); }

bool clampToInt32(int64_t value, int32_t* out) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    *out = static_cast<int32_t>(value < 0 ? 0 : value > kMax ? kMax : value);
    // A value below the range is not reported: -5 stores 0 and returns false.
    return value > kMax;
}

bool clampToUInt32(int64_t value, uint32_t* out) {
    constexpr int64_t kMax = std::numeric_limits<uint32_t>::max();
    *out = static_cast<uint32_t>(value < 0 ? 0 : value > kMax ? kMax : value);
    // For 2^32 the stored value is 2^32 - 1 and the result is true.
    return value > kMax;
}

}  // namespace lumio
