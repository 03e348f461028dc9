#pragma once

#include <cstdint>

namespace lumio {

// The YCbCr encodings frames are decoded with, by their kind number; any other number decodes as
// BT.601.
enum class YuvMatrix : int32_t {
    kBt601 = 0,
    kBt709 = 1,
    kSmpte240 = 2,
    kFcc = 3,
};

// The luma weights of blue and red (Kb, Kr) of an encoding; green's is what remains.
struct YuvLumaWeights {
    double kb;
    double kr;
};

[[nodiscard]] YuvLumaWeights yuvLumaWeights(YuvMatrix matrix);

// YCbCr to RGB coefficients: three rows (blue, green, red), each with the factors of Y, Cb and Cr
// (Y less the luma offset, Cb and Cr less 128).
struct YuvColorMatrix {
    float rows[9] = {};
    int32_t lumaOffset = 16;

    [[nodiscard]] float at(int32_t row, int32_t column) const { return rows[row * 3 + column]; }
};

// The decoding matrix of an encoding's luma weights and range (limited: luma 16 to 235, chroma 16 to
// 240; full: every code), for RGB in the source's own primaries.
[[nodiscard]] YuvColorMatrix yuvDecodingMatrix(YuvMatrix matrix, bool fullRange);

// The encoding whose Cb-to-blue factor is cbToBlue (scaled by 224/255 first when the black level is
// not 0); BT.601 for any other value.
[[nodiscard]] YuvMatrix yuvMatrixForBlueCoefficient(double cbToBlue, int32_t blackLevel);

}  // namespace lumio
