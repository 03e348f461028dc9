#pragma once

#include <cstdint>
#include <vector>

#include "display/geom/SRECT.h"

namespace lumio {

class BitmapSurface;

// Encodes the pixels of `rect` (already clipped and non-empty) of a 32-bit surface as JPEG XR into out:
// colour with alpha for a transparent surface (the stored, premultiplied values; trimFlexBits then 0),
// colour alone for an opaque one. quantization 0 is lossless, else 1..100 maps to the channels'
// quantization parameter; colorFormat is 1 (4:2:0), 2 (4:2:2) or 3 (4:4:4). False when the surface
// cannot be read or the library refuses (a trimFlexBits above 15 among its refusals).
[[nodiscard]] bool encodeJpegXr(BitmapSurface& surface, const SRECT& rect, int32_t quantization, int32_t colorFormat,
                                int32_t trimFlexBits, std::vector<uint8_t>& out);

}  // namespace lumio
