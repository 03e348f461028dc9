#pragma once

#include <cstdint>

#include "render/bitmap/YuvColorMatrix.h"

namespace lumio {

// A video decoder's colour matrix, with the colour-space code (a YuvMatrix kind number, or any other
// code, which decodes as BT.601) and range it was made for.
struct VideoColorMatrix : YuvColorMatrix {
    int32_t colorSpace = 0;
    bool fullRange = false;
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
