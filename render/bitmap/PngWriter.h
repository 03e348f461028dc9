#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

class BitmapSurface;

// Where the PNG writer puts its bytes. The writer patches the IDAT length afterwards, so the sink must
// be able to seek back.
class PngSink {
public:
    virtual ~PngSink() = default;
    // Called once before anything is written.
    [[nodiscard]] virtual bool begin(BitmapSurface& surface) = 0;
    // Appends bytes at the current position; false when they could not all be written.
    [[nodiscard]] virtual bool write(const uint8_t* bytes, uint32_t count) = 0;
    [[nodiscard]] virtual uint32_t position() = 0;
    virtual void seek(uint32_t offset) = 0;
    // The encoder's result once everything was written.
    [[nodiscard]] virtual bool finish() = 0;
};


// Writes one chunk: length and type together, the data when there is some, then the CRC.
[[nodiscard]] bool writePngChunk(const char type[4], const uint8_t* data, uint32_t length, PngSink& sink);

// Writes the pixels of `rect` (pixels, already clipped and non-empty) of a 32-bit surface as a PNG file
// with exactly IHDR, one IDAT and IEND: un-premultiplied RGBA, or RGB when every pixel is opaque.
// `fastCompression` writes RGBA rows unfiltered at deflate level 1. False when the surface cannot be
// read or has the 16-bit format, or when any write or the deflate stream fails.
[[nodiscard]] bool encodePng(BitmapSurface& surface, const SRECT& rect, PngSink& sink, bool fastCompression);

}  // namespace lumio
