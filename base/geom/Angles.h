#pragma once

#include <cstdint>

namespace lumio {

// Fixed-point trigonometry in degrees: the one table implementation that every fixed rotation,
// angle and decomposition uses. Angles and results carry the given numbers of fraction bits (16 in
// every geometry use); sine and cosine reduce the angle modulo 360 degrees and interpolate a
// quarter-wave table linearly; the arc tangent interpolates a table of atan over 0..1.
inline constexpr int kGeomFractionBits = 16;

[[nodiscard]] int32_t fixedSinDeg(int32_t angle, int fractionBitsIn = kGeomFractionBits,
                                  int fractionBitsOut = kGeomFractionBits);
[[nodiscard]] int32_t fixedCosDeg(int32_t angle, int fractionBitsIn = kGeomFractionBits,
                                  int fractionBitsOut = kGeomFractionBits);
// The angle of (x, y) in degrees, -180..180; x = 0 gives ±90 by the sign of y (0 for the origin).
[[nodiscard]] int32_t fixedAtan2Deg(int32_t y, int32_t x, int fractionBitsIn = kGeomFractionBits,
                                    int fractionBitsOut = kGeomFractionBits);

// fmod(degrees, 360) · pi / 180 in double, in this order.
[[nodiscard]] double degreesToRadians(double degrees);

}  // namespace lumio
