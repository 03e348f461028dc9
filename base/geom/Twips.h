#pragma once

#include <cstdint>

namespace lumio {

// Display coordinates are kept in twips, twenty to the pixel.
inline constexpr int32_t kTwipsPerPixel = 20;

}  // namespace lumio
