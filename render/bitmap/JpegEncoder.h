#pragma once

#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

class BitmapSurface;

// Encodes the pixels of `rect` (already clipped and non-empty) of a 32-bit surface as a baseline JPEG
// at quality 0..100 into out: the stored colours as they are (a transparent surface's premultiplied
// colours, its alpha dropped). False when the surface is wider or taller than 65,500 pixels, cannot be
// read, or the library fails (out is then empty).
[[nodiscard]] bool encodeJpeg(BitmapSurface& surface, const SRECT& rect, int32_t quality, std::vector<uint8_t>& out);

}  // namespace lumio
