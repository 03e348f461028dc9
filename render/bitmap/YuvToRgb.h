#pragma once

#include <cstddef>
#include <cstdint>

#include "render/bitmap/YuvColorMatrix.h"

namespace lumio {

// A decoded 4:2:0 picture: a full-size luma (and optional alpha) plane and two chroma planes of half
// width and half height (rounded up); chroma row r / 2 serves luma row r.
struct YuvPlanes {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    int32_t yStride = 0;
    int32_t uStride = 0;
    int32_t vStride = 0;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* alpha = nullptr;  // null: opaque
    int32_t alphaStride = 0;
};

// 32-bit pixels, little-endian 0xAARRGGBB words (blue first in memory, the store's Argb32 layout).
// Row r starts at firstRow + r * stride; a negative stride writes the picture bottom-up.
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

    bool operator==(const YuvCoefficients&) const = default;
};

[[nodiscard]] YuvCoefficients yuvCoefficients(const YuvColorMatrix& matrix);

// Converts rows [firstRow, endRow) of the picture, chroma taken from the nearest sample to the left
// and above. Groups of 32 pixels (AVX2, where the processor has it), then 16 (SSE2), then single
// pixels, all in the same arithmetic: every path gives the same codes.
void convertYuvRows(const YuvCoefficients& coefficients, const YuvPlanes& planes, const ArgbRows& target,
                    int32_t firstRow, int32_t endRow);

}  // namespace lumio
