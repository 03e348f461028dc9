#pragma once

#include <cstdint>

namespace lumio {

// The sRGB transfer functions: encoded 0..1 to linear light and back.
[[nodiscard]] double srgbToLinear(double v);
[[nodiscard]] double linearToSrgb(double v);

}  // namespace lumio
