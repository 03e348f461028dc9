#pragma once

#include <cstdint>

#include "render/software/RPixel.h"

namespace lumio {

class SBitmapCore;

// What the renderer gives for a smoothed sample: the inverse matrix terms in 16.16 (a, c: source x per
// destination x and y; b, d: the same for source y) and whether transparent pixels take part.
struct SampleParams {
    int32_t a = 0x10000;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0x10000;
    bool sampleAllPixels = false;
};

// A smoothed sample at 16.16 source position (x, y): bilinear when magnifying, area average when
// minifying.
void sampleFiltered(SBitmapCore& store, int32_t x, int32_t y, RPixel& out, const SampleParams& params);

// sRGB to linear light, in place, on 8-bit premultiplied channels.
void srgbToLinear(RPixel& pixel);
// Linear light to sRGB, in place, on premultiplied channels scaled by 2^shift.
void linearToSrgb(RPixel& pixel, int32_t shift);

}  // namespace lumio
