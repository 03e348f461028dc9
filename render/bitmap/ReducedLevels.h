#pragma once

#include <cstdint>

#include "render/bitmap/BitmapFormat.h"

namespace lumio {

// A band of destination pixels, end exclusive.
struct PixelBand {
    int32_t x0 = 0;
    int32_t x1 = 0;
    int32_t y0 = 0;
    int32_t y1 = 0;
};

// One 2 x 2 box-average step from a source of format 3, 4 or 5 (other formats write nothing) into
// Argb32 words: destination pixel (x, y) of the band averages source pixels (2x, 2y) to (2x+1, 2y+1).
// src and dst are the origins of their pixel grids.
void downsampleHalf(const uint8_t* src, int32_t srcRowBytes, uint32_t srcFormat, uint8_t* dst, int32_t dstRowBytes,
                    const PixelBand& band, const BitmapColorTable* colorTable);

// The same step with both pointers already at the band's first pixels.
void downsampleRows(const uint8_t* srcAt, int32_t srcRowBytes, uint32_t srcFormat, uint8_t* dstAt,
                    int32_t dstRowBytes, int32_t width, int32_t height, const BitmapColorTable* colorTable);

}  // namespace lumio
