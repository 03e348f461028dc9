#pragma once

#include <cstdint>

namespace lumio {

// The colour matrices of decoded video, by the kind number the video planes choose them with.
enum class YuvMatrix : int32_t {
    kBt601 = 0,
    kBt709 = 1,
    kSmpte240 = 2,
};

// A decoded 4:2:0 picture: a full-size luma plane and two chroma planes of half width and half height
// (rounded up).
struct YuvPlanes {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    int32_t yStride = 0;
    int32_t uStride = 0;
    int32_t vStride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The fixed-point coefficients of one (matrix, range) pair. A code c times a coefficient k is taken as
// ((c << 8) * k) >> 16 with k in units of 1/2^kShift, which leaves kFractionBits fraction bits: the
// arithmetic of 16-bit vector lanes, which the one-pixel path repeats exactly. The biases fold in the
// luma and chroma offsets of the range and the rounding.
struct YuvConversionTable {
    static constexpr int32_t kShift = 12;
    static constexpr int32_t kFractionBits = 4;

    YuvMatrix matrix = YuvMatrix::kBt601;
    bool fullRange = false;
    uint16_t luma = 0;
    uint16_t crToRed = 0;
    uint16_t cbToGreen = 0;
    uint16_t crToGreen = 0;
    uint16_t cbToBlue = 0;
    int16_t redBias = 0;
    int16_t greenBias = 0;
    int16_t blueBias = 0;

    [[nodiscard]] static YuvConversionTable make(YuvMatrix matrix, bool fullRange);
    // The matrix whose chroma-to-blue coefficient is cbToBlue (scaled by 224/255 first when the black
    // level is not 0); BT.601 for any other value.
    [[nodiscard]] static YuvMatrix matrixForBlueCoefficient(double cbToBlue, int32_t blackLevel);
};

// Converts rows [firstRow, endRow) of the picture into opaque 32-bit pixels, little-endian 0xAARRGGBB
// (the store's Argb32 layout), chroma taken from the nearest sample to the left and above.
void convertYuvRows(const YuvPlanes& planes, const YuvConversionTable& table, uint8_t* pixels, int32_t rowBytes,
                    int32_t firstRow, int32_t endRow);

}  // namespace lumio
