#include "media/video/VideoColorMatrix.h"

namespace lumio {

namespace {

using ColorMatrix3 = double[3][3];

// RGB to XYZ of the source primaries; rows X, Y, Z, columns R, G, B.
constexpr ColorMatrix3 kPrimaries601 = {{0.4306, 0.3415, 0.1783}, {0.2220, 0.7066, 0.0713}, {0.0202, 0.1296, 0.9391}};
constexpr ColorMatrix3 kPrimaries709 = {{0.4125, 0.3576, 0.1804}, {0.2127, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9503}};
constexpr ColorMatrix3 kPrimaries240M = {{0.3936, 0.3652, 0.1916}, {0.2124, 0.7010, 0.0865}, {0.0187, 0.1119, 0.9582}};
// XYZ to linear sRGB; rows R, G, B.
constexpr ColorMatrix3 kXyzToSrgb = {{3.2405, -1.5371, -0.4985}, {-0.9683, 1.8760, 0.0416}, {0.0556, -0.2040, 1.0572}};

const ColorMatrix3* primariesOf(int32_t colorSpace) {
    switch (colorSpace) {
        case 0: return &kPrimaries601;
        case 1: return &kPrimaries709;
        case 2:
        case 3: return &kPrimaries240M;
        default: return nullptr;
    }
}

constexpr const char* kColorSpaceNames[] = {
    "BT.601", "BT.709", "SMP240M", "USFCC", "Custom", "Unknown", "RGB", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "BT.601 full range", "BT.709 full range",
    "SMP240M full range", "USFCC full range", "Custom full range",
};
constexpr int32_t kUnnamedColorSpace = 21;

}  // namespace

VideoColorMatrix ycbcrToRgbMatrix(int32_t colorSpace, bool fullRange) {
    const bool known = colorSpace >= 0 && colorSpace <= static_cast<int32_t>(YuvMatrix::kFcc);
    VideoColorMatrix matrix;
    static_cast<YuvColorMatrix&>(matrix) =
        yuvDecodingMatrix(known ? static_cast<YuvMatrix>(colorSpace) : YuvMatrix::kBt601, fullRange);
    matrix.colorSpace = colorSpace;
    matrix.fullRange = fullRange;
    return matrix;
}

VideoColorMatrix videoColorMatrix(int32_t colorSpace, bool fullRange) {
    VideoColorMatrix matrix = ycbcrToRgbMatrix(colorSpace, fullRange);
    const ColorMatrix3* primaries = primariesOf(colorSpace);
    if (primaries == nullptr) return matrix;
    // Source RGB to sRGB is XYZ-to-sRGB after RGB-to-XYZ; it acts on the decoded colour, so it
    // multiplies the decoding matrix from the left. The matrix rows run blue, green, red while the
    // primaries run red, green, blue: row i of the result mixes rows 2 - j of the decoding matrix.
    double toSrgb[3][3] = {};
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            for (int32_t k = 0; k < 3; ++k) toSrgb[r][c] += kXyzToSrgb[r][k] * (*primaries)[k][c];
        }
    }
    const VideoColorMatrix decoding = matrix;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            double sum = 0.0;
            for (int32_t j = 0; j < 3; ++j) sum += toSrgb[2 - row][2 - j] * decoding.at(j, column);
            matrix.rows[row * 3 + column] = static_cast<float>(sum);
        }
    }
    return matrix;
}

const char* videoColorSpaceName(int32_t code) {
    if (code == kUnnamedColorSpace) return nullptr;
    if (code < 0 || code >= kUnnamedColorSpace) return "Unknown";
    return kColorSpaceNames[code];
}

}  // namespace lumio
