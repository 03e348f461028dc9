#pragma once

#include <cstdint>

namespace lumio {

// The YCbCr encodings a video decoder knows; any other value converts as BT.601.
enum class VideoColorSpace : int32_t {
    BT601 = 0,
    BT709 = 1,
    SMPTE240M = 2,
    FCC = 3,
};

// YCbCr to RGB coefficients: three rows (blue, green, red), each with the factors of Y, Cb and Cr
// (Y less the luma offset, Cb and Cr less 128), with the range and offset they were made for.
struct VideoColorMatrix {
    float rows[9] = {};
    int32_t colorSpace = 0;
    bool fullRange = false;
    int32_t lumaOffset = 16;

    [[nodiscard]] float at(int32_t row, int32_t column) const { return rows[row * 3 + column]; }
};

// The decoding matrix of the colour space's luma weights and range, for RGB in the source's own
// primaries.
[[nodiscard]] VideoColorMatrix ycbcrToRgbMatrix(int32_t colorSpace, bool fullRange);

// The decoding matrix followed by the move from the source's primaries to sRGB's: what frames of
// that colour space are shown with. BT.709 shares sRGB's primaries, so its matrix is nearly the plain
// decoding one; a grey stays grey in every colour space.
[[nodiscard]] VideoColorMatrix videoColorMatrix(int32_t colorSpace, bool fullRange);

// The names of colour-space codes as scripts see them: 0 to 6 the encodings ("BT.601", "BT.709",
// "SMP240M", "USFCC", "Custom", "Unknown", "RGB"), 16 to 20 their full-range forms; 21 has no name
// (null); every other code is "Unknown".
[[nodiscard]] const char* videoColorSpaceName(int32_t code);

}  // namespace lumio
