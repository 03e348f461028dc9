#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

class BitmapSurface;

// How rows of pixels are encoded as JPEG XR.
struct JpegXrRowsEncoding {
    // The pixel format by the last byte of the library's format identifier (0x08 grey, 0x0c BGR,
    // 0x0f BGRA, ...), and whether it carries an alpha plane.
    uint8_t pixelFormat = 0x0f;
    bool alpha = false;
    // The coded colour: 0 luma only, 1 4:2:0, 2 4:2:2, 3 4:4:4.
    uint8_t chroma = 3;
    // The quantization parameter of colour and alpha (1 is lossless), and the flexbits trimmed.
    uint8_t quantizer = 1;
    uint8_t trimFlexBits = 0;
};

// Encodes height rows of stride bytes as a JPEG XR file into out with jxrlib's encoder. False when the
// library refuses.
[[nodiscard]] bool encodeJpegXrRows(const JpegXrRowsEncoding& encoding, int32_t width, int32_t height,
                                    std::vector<uint8_t>& rows, size_t stride, std::vector<uint8_t>& out);

// Encodes the pixels of `rect` (already clipped and non-empty) of a 32-bit surface as JPEG XR into out:
// colour with alpha for a transparent surface (the stored, premultiplied values; trimFlexBits then 0),
// colour alone for an opaque one. quantization 0 is lossless, else 1..100 maps to the channels'
// quantization parameter; colorFormat is 1 (4:2:0), 2 (4:2:2) or 3 (4:4:4). False when the surface
// cannot be read or the library refuses (a trimFlexBits above 15 among its refusals).
[[nodiscard]] bool encodeJpegXr(BitmapSurface& surface, const SRECT& rect, int32_t quantization, int32_t colorFormat,
                                int32_t trimFlexBits, std::vector<uint8_t>& out);

}  // namespace lumio
