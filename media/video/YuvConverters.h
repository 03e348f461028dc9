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

// A colour matrix in 16.16 fixed point, the luma offset and the chroma centre folded into the bias
// of each output channel (blue, green, red).
struct YuvCoefficients {
    int32_t luma[3] = {};
    int32_t cb[3] = {};
    int32_t cr[3] = {};
    int32_t bias[3] = {};
};

[[nodiscard]] YuvCoefficients yuvCoefficients(const VideoColorMatrix& matrix);

// Converts rows [firstRow, endRow) of the frame.
void convertYUVStripe(const YuvCoefficients& coefficients, const YuvFrame& frame, const ArgbRows& target,
                      int32_t firstRow, int32_t endRow);

}  // namespace lumio
