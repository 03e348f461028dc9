/*
 * Converts degrees to radians, also at compile time; 180 gives pi.
 */
#pragma once

namespace platform {

[[nodiscard]] constexpr double degreesToRadians(double degrees) { return degrees * 3.141592653589793 / 180; }

}  // namespace platform
