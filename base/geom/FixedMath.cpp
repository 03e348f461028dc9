#include "base/geom/FixedMath.h"

#include <limits>

namespace lumio {

int32_t fixedDiv(int32_t n, int32_t d) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // The quotient with one more fraction bit, truncated toward zero.
    const int64_t q = (static_cast<int64_t>(n) * (int64_t{1} << 17)) / d;
    // Halve it rounding toward minus infinity, limited to the int32 range.
    int64_t half = q >> 1;
    if (q >= (int64_t{1} << 32)) half = kMax;
    if (half <= kMin) half = kMin;
    // The dropped bit moves the result one unit away from zero.
    const int64_t oddBit = q & 1;
    const int64_t result = half >= 0 ? half + oddBit : half - oddBit;
    if (result > kMax) return static_cast<int32_t>(kMax);
    if (result < kMin) return static_cast<int32_t>(kMin);
    return static_cast<int32_t>(result);
}

}  // namespace lumio
