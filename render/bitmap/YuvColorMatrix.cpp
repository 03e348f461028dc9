/*
 * Derives YCbCr to RGB factors from an encoding's luma weights, and goes the other way from a blue
 * factor to the encoding.
 */
#include "render/bitmap/YuvColorMatrix.h"

#include <cmath>

namespace lumio {

YuvLumaWeights yuvLumaWeights(YuvMatrix matrix) {
    switch (matrix) {
        case YuvMatrix::kBt709: return {0.0722, 0.2126};
        case YuvMatrix::kSmpte240: return {0.087, 0.212};
        case YuvMatrix::kFcc: return {0.11, 0.30};
        case YuvMatrix::kBt601: break;
    }
    return {0.114, 0.299};
}

YuvColorMatrix yuvDecodingMatrix(YuvMatrix matrix, bool fullRange) {
    const YuvLumaWeights weights = yuvLumaWeights(matrix);
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaRange = fullRange ? 1.0 : 255.0 / 224.0;
    const double cbScale = (2.0 - 2.0 * weights.kb) * chromaRange;
    const double crScale = (2.0 - 2.0 * weights.kr) * chromaRange;
    const double kg = 1.0 - weights.kr - weights.kb;
    // Green is what remains of luma once blue and red are taken out, hence the negative signs and
    // the division by kg. Limited BT.709 gives about -0.213 for Cb and -0.533 for Cr.
    const double greenCb = -weights.kb * cbScale / kg;
    const double greenCr = -weights.kr * crScale / kg;
    const double rows[9] = {lumaScale, cbScale, 0.0, lumaScale, greenCb, greenCr, lumaScale, 0.0, crScale};

    YuvColorMatrix decoding;
    for (int32_t i = 0; i < 9; ++i) decoding.rows[i] = static_cast<float>(rows[i]);
    decoding.lumaOffset = fullRange ? 0 : 16;
    return decoding;
}

YuvMatrix yuvMatrixForBlueCoefficient(double cbToBlue, int32_t blackLevel) {
    // Undoes the limited-range chroma scale: 2.1124 becomes 1.8556, which is BT.709. FCC's 1.78
    // matches neither test and answers BT.601.
    const double c = blackLevel != 0 ? cbToBlue * 224.0 / 255.0 : cbToBlue;
    if (std::fabs(c - 1.8556) < 1e-4) return YuvMatrix::kBt709;
    if (std::fabs(c - 1.826) < 1e-4) return YuvMatrix::kSmpte240;
    return YuvMatrix::kBt601;
}

}  // namespace lumio
