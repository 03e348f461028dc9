#include "render/bitmap/BitmapFormat.h"

namespace lumio {

namespace {

struct BitmapFormatRow {
    int32_t bitsPerPixel;
    int32_t gpuCode;
};

// One row per format code: bits per pixel and the GPU format code.
constexpr BitmapFormatRow kBitmapFormatRows[kBitmapFormatCount] = {
    {1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 7}, {32, 11}, {32, 11},
};

}  // namespace

int32_t bitmapBitsPerPixel(uint32_t format) {
    return format < kBitmapFormatCount ? kBitmapFormatRows[format].bitsPerPixel : 0;
}

int32_t bitmapRowBytes(uint32_t format, int32_t width) {
    // Unsigned arithmetic: wraps like the 32-bit machine words the layout was defined on.
    const uint32_t w = static_cast<uint32_t>(width);
    uint32_t bytes = 0;
    switch (format) {
        case 0: bytes = ((w + 31) >> 3) & ~3u; break;
        case 1: bytes = ((w + 15) >> 2) & ~3u; break;
        case 2: bytes = ((w + 7) >> 1) & ~3u; break;
        case 3: bytes = (w + 3) & ~3u; break;
        case 4: bytes = (w * 2 + 3) & ~3u; break;
        case 5:
        case 6: bytes = w * 4; break;
        default: bytes = 0; break;
    }
    return static_cast<int32_t>(bytes);
}

int32_t gpuFormatCode(uint32_t format) { return format < kBitmapFormatCount ? kBitmapFormatRows[format].gpuCode : 0; }

}  // namespace lumio
