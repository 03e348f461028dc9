#pragma once

#include <array>
#include <cstdint>

#include "render/software/RPixel.h"

namespace lumio {

class RColor;

// The current pixel row of a rasteriser's target, as the run procedures see it.
struct RasterTarget {
    uint8_t* rowPixels = nullptr;  // first byte of the current pixel row
    uint8_t* bitsEnd = nullptr;    // end of the target's pixel memory; writes stop there
    int32_t firstPixel = 0;        // index of the row's first pixel
    int32_t pixelRow = 0;
    uint32_t format = 2;
    bool dither = true;
    bool readsOpaque = false;  // 32-bit opaque targets read with alpha 255
};

// The procedures of one target format; formats 1 and 2 share theirs.
struct PixelFormatProcs {
    // Writes n = x1 - x0 pixels; with `opaque` 32-bit alpha is written as 255.
    void (*writeRun)(const RasterTarget& target, int32_t x0, int32_t x1, const RPixel* run, bool opaque);
    void (*readRun)(const RasterTarget& target, int32_t x0, int32_t x1, RPixel* run);
    // Fills with a solid record's colour (on 16-bit targets dithered, see RColor::dither565).
    void (*fillRun)(const RasterTarget& target, const RColor& fill, int32_t x0, int32_t x1, bool opaque);
    // Writes n = x1 - x0 pixels of one colour, as writeRun of a run of that colour (not opaque).
    void (*colorRun)(const RasterTarget& target, int32_t x0, int32_t x1, const RPixel& color);
    // Stores one pixel without dither.
    void (*storePixel)(const RasterTarget& target, int32_t x, const RPixel& pixel);
};

[[nodiscard]] const PixelFormatProcs& pixelFormatProcs(uint32_t format);

// Fills n 32-bit pixels from p with one value.
void fillPixels32(uint32_t* p, int32_t n, uint32_t value);

// The 16-bit pixel of a colour with a dither value added to each channel.
[[nodiscard]] uint16_t pack565Dithered(const RPixel& pixel, uint32_t dither);

// The dithered 16-bit pixels of one colour in the four columns of a row (0-3) of the 4 x 4 dither.
[[nodiscard]] std::array<uint16_t, 4> ditherRow565(const RPixel& color, int32_t ditherRow);

// The base layer a paint starts from when nothing lies below: opaque white or transparent.
void fillOpaqueWhite(const RasterTarget& target, int32_t x0, int32_t x1, RPixel* run);
void fillTransparent(const RasterTarget& target, int32_t x0, int32_t x1, RPixel* run);
using BaseLayerProc = void (*)(const RasterTarget&, int32_t, int32_t, RPixel*);

}  // namespace lumio
