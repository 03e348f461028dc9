#pragma once

#include <cstdint>

namespace lumio {

// An integer point in twips.
struct SPOINT {
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const SPOINT&, const SPOINT&) = default;
};

// p - q, each coordinate wrapping at 32 bits.
[[nodiscard]] SPOINT pointDifference(const SPOINT& p, const SPOINT& q);
// A + B - min(A, B)/2 with A, B the absolute coordinates: a cheap overestimate of the length.
[[nodiscard]] int32_t pointLengthApprox(const SPOINT& v);
// The length from a 65-entry table of sqrt(1 + r^2) with integer interpolation.
[[nodiscard]] int32_t pointLength(const SPOINT& v);
[[nodiscard]] int32_t pointDistanceApprox(const SPOINT& p, const SPOINT& q);
[[nodiscard]] int32_t pointDistance(const SPOINT& p, const SPOINT& q);
// The direction from q to p in 16.16 degrees.
[[nodiscard]] int32_t pointAngle(const SPOINT& p, const SPOINT& q);
// The point at the given length and 16.16-degree angle from origin.
[[nodiscard]] SPOINT pointAtAngle(int32_t length, int32_t angle16, const SPOINT& origin);
// Scales v to the given length; a zero vector stays as it is.
void pointNormalize(SPOINT& v, int32_t length);

}  // namespace lumio
