#pragma once

#include <cstdint>

namespace lumio {

// Frames never come faster than 60 per second, whatever rate the movie declares.
inline constexpr double kMinFrameInterval = 1000.0 / 60.0;

// The frame interval the grid steps by: the movie's, raised to the 60 fps floor.
[[nodiscard]] double gridInterval(double movieFrameInterval);

// The new grid time after framesAdvanced frames from base, at clock reading now. When the grid has drifted
// more than two intervals from now (a stall, a clock jump or the clock's wrap), it is re-anchored within
// one interval after now, keeping its phase.
[[nodiscard]] double nextFrameBase(double base, double movieFrameInterval, int32_t framesAdvanced, double now);

}  // namespace lumio
