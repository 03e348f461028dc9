#pragma once

#include <cstddef>
#include <cstdint>

#include "media/video/VideoColorMatrix.h"

namespace lumio {

// A 4:2:0 frame: full-size luma (and optional alpha) planes, chroma planes at half the width and
// height (rounded up); chroma row r / 2 serves luma row r.
struct YuvFrame {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    const uint8_t* alpha = nullptr;  // null: opaque
    int32_t yStride = 0;
    int32_t uStride = 0;
    int32_t vStride = 0;
    int32_t alphaStride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// 32-bit pixels (0xAARRGGBB words, blue first in memory). Row r starts at firstRow + r * stride; a
// negative stride writes the frame bottom-up.
struct ArgbRows {
    uint8_t* firstRow = nullptr;
    ptrdiff_t stride = 0;
};

// A colour matrix in fixed point for 16-bit lanes, per output channel (blue, green, red): the luma
// factor and the chroma factors with 13 fraction bits, and the bias (the luma offset, and a half for
// rounding) of the sums, which carry 5 fraction bits.
struct YuvCoefficients {
    uint16_t luma[3] = {};
    int16_t cb[3] = {};
    int16_t cr[3] = {};
    int16_t bias[3] = {};
};

[[nodiscard]] YuvCoefficients yuvCoefficients(const VideoColorMatrix& matrix);

// Converts rows [firstRow, endRow) of the frame.
void convertYUVStripe(const YuvCoefficients& coefficients, const YuvFrame& frame, const ArgbRows& target,
                      int32_t firstRow, int32_t endRow);

}  // namespace lumio
