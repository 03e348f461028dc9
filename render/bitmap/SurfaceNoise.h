#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"
#include "render/bitmap/CopyRect.h"

namespace lumio {

class BitmapSurface;

// Pixels made from a seed, reproducible for the same seed. Channel options: 1 red, 2 green, 4 blue,
// 8 alpha (alpha only on a transparent surface).
enum NoiseChannelBits : uint32_t {
    kNoiseRed = 1,
    kNoiseGreen = 2,
    kNoiseBlue = 4,
    kNoiseAlpha = 8,
};

// The minimal standard generator: 16807 · s mod (2^31 - 1), by Schrage's method.
[[nodiscard]] int32_t minimalStandardNext(int32_t state);

// Random channel values low..high (low <= high <= 255) from the minimal standard generator, pixel by
// pixel; unselected colour channels are 0, alpha 255 unless drawn.
void surfaceNoise(BitmapSurface& surface, const SRECT& rect, int32_t seed, uint32_t low, uint32_t high,
                  uint32_t channelOptions, bool grayScale);

struct PerlinNoiseParams {
    int32_t numOctaves = 1;
    int32_t seed = 0;
    bool stitch = false;
    bool fractalNoise = false;
    uint32_t channelOptions = kNoiseRed | kNoiseGreen | kNoiseBlue;
    bool grayScale = false;
    double baseX = 0;
    double baseY = 0;
    // numOctaves entries each (null: all 0); octave i is shifted by (offsetsX[i], offsetsY[i]).
    const double* offsetsX = nullptr;
    const double* offsetsY = nullptr;
};

// The lattice (256 entries, repeated past the end) and one gradient table per computed channel that a
// Perlin seed makes. A gradient whose two draws give a vector of length 0 stays (0, 0).
struct PerlinTables {
    static constexpr int32_t kSize = 256;
    static constexpr int32_t kLength = kSize + kSize + 2;
    static constexpr int32_t kChannels = 4;
    int32_t lattice[kLength];
    double gradient[kChannels][kLength][2];
};
// Fills the tables from the generator, starting at `seed` as perlin noise takes it.
void buildPerlinTables(PerlinTables& tables, int32_t seed);

// Perlin turbulence or fractal noise over `rect`, evaluated at whole pixel positions. Colour channels
// are clamped to the alpha, not multiplied by it. A gradient drawn with zero length stays (0, 0).
void surfacePerlinNoise(BitmapSurface& surface, const SRECT& rect, const PerlinNoiseParams& params);

// Moves numPixels pixels of the source rectangle into the destination (or sets them to `color` when
// source and destination are the same surface) in the order of a maximal-length shift register over the
// clip, pixel (0, 0) first and uncounted. Answers the register state a next call continues from.
[[nodiscard]] uint32_t surfacePixelDissolve(BitmapSurface& source, const SRECT& sourceRect,
                                            BitmapSurface* destination, PixelPoint destPoint, uint32_t seed,
                                            uint32_t numPixels, uint32_t color);

}  // namespace lumio
