#pragma once

#include <cstdint>

namespace lumio {

// Numeric helpers of the player core. Those the VM already has are used from it directly: the
// infinity and NaN tests (vexcore::NumericUtil::isInfinite, isNaN), the power of two at least n
// (NumericUtil::roundUpPowerOfTwo), the pseudo-random generator (vexcore::RandomState) and its
// integer hash (vexcore::integerNoise); the fixed-point sine, cosine and arc tangent in degrees are
// base/geom/Angles.h.

// The quiet NaN with every bit but the sign set.
[[nodiscard]] double makeNaN();
[[nodiscard]] double makeInfinity();
// False when either is NaN, else a == b.
[[nodiscard]] bool doubleEquals(double a, double b);
// NaN when b is 0, else fmod(a, b).
[[nodiscard]] double fmodOrNaN(double a, double b);
[[nodiscard]] double truncateToward0(double x);
// floor(x + 0.5): halves go up, so -2.5 gives -2.
[[nodiscard]] double roundHalfUp(double x);

// out = value clamped to 0..2^31 - 1; true when the value was above the range.
bool clampToInt32(int64_t value, int32_t* out);
// out = value clamped to 0..2^32 - 1; true when the value was above the range.
bool clampToUInt32(int64_t value, uint32_t* out);

}  // namespace lumio
