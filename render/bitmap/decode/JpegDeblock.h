#pragma once

#include <cstdint>

namespace lumio {

// The smoothing filter across 8 x 8 block edges of one byte plane. The first pass filters the vertical
// edges from source into destination, the second the horizontal edges from destination back into
// source; edges on the plane's border are left alone. The plane has 8-pixel margins on every side.
void deblockPlane(int32_t width, int32_t blockRows, int32_t blockColumns, uint8_t* source, uint8_t* destination,
                  int32_t strength);

}  // namespace lumio
