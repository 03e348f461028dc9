#pragma once

#include <cstdint>

#include "text/fonts/scaler/PathSink.h"
#include "text/fonts/scaler/ScalerArithmetic.h"
#include "text/fonts/truetype/TrueTypeState.h"

namespace lumio::fonts::truetype {

// How a loaded glyph is finished: the transformation it was scaled with, and where the scaler
// object wants it.
struct FinishSettings {
    ScalerMatrix pixelMatrix{};
    int32_t xScaleUnrounded = 0x10000, yScaleUnrounded = 0x10000;
    int32_t classWord = 0;
    int32_t renderMode = 0;
    int32_t xFactor = 1;
    int32_t retryFactor = 1;
    int32_t options = 0;    // bit 9 hinting requested, bit 8 complexity check, low byte threshold
    int32_t ppem = 0;       // 16.16
    int32_t globalPpem = 0; // whole pixels
    bool hinted = false;
    bool hasInstructions = false;
    bool retryMode = false;
    // Darkening amounts in 16.16 device pixels.
    bool darkening = false;
    int32_t darkenX = 0, darkenYBold = 0, darkenY = 0;
    int32_t rxx = 0x10000, rxy = 0, ryx = 0, ryy = 0x10000;
    int32_t originX = 0, originY = 0;
    int32_t transformA = 0x10000, transformB = 0;
};

// Half the sum of two 16.16 coordinates, rounded to nearest with halves away from zero (the sum
// divided by 2.0): the implied on-curve point between two off-curve points.
[[nodiscard]] inline int32_t midpointCoordinate(int32_t a, int32_t b) {
    const int64_t s = int64_t{a} + b;
    return static_cast<int32_t>(s >= 0 ? (s + 1) / 2 : -((1 - s) / 2));
}

// Refits, darkens, transforms and places the root zone's points (in 26.6 on entry; the real points
// in 16.16 device pixels afterwards, the phantoms in 26.6 device pixels); returns 0, -19 or -20.
// `requestFlags` receives the complexity measure in its low byte.
[[nodiscard]] int32_t finishGlyphOutline(Zone& zone, const FinishSettings& settings, int32_t& requestFlags,
                                         int64_t& signedArea);

// Sends the contours of the finished zone to the sink.
void emitGlyphOutline(const Zone& zone, PathSink& sink);

}  // namespace lumio::fonts::truetype
