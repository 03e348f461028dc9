#pragma once

#include <cstdint>

namespace lumio {

class BitmapSurface;

// Moves a surface's pixels by (dx, dy) within width × height, each row with an overlapping move;
// rows and columns moved out are lost, those moved in keep their old pixels. Nothing moves when both
// shifts are 0 or either reaches the size (any int32 shift, the most negative included).
void scrollSurface(BitmapSurface& surface, int32_t dx, int32_t dy, int32_t height, int32_t width);

}  // namespace lumio
