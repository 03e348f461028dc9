#pragma once

#include <array>
#include <cstdint>

namespace lumio {

// The process-wide lookup tables of the rasteriser, computed once on first use and read-only after.
struct RasterTables {
    // 0xff00 / i (0 at 0): un-premultiplies a channel by a multiplication.
    std::array<uint32_t, 256> alphaReciprocal;
    // 0x1000000 / i and 1 / i (0 at 0): the per-step scale of curves of up to 256 rows.
    std::array<uint32_t, 513> stepReciprocal;
    std::array<float, 513> floatStepReciprocal;
    // 5-bit packing of (channel + dither) >> 3 into the 16-bit pixel; index 32 saturates.
    std::array<uint16_t, 33> red5, green5, blue5;
    // 5-bit to 8-bit expansion.
    std::array<uint8_t, 32> expand5;
    // Bands the rasteriser may hand out: min(processor count, 15).
    int32_t workerThreadCount;
};

[[nodiscard]] const RasterTables& rasterTables();

// The 4 x 4 ordered dither of 16-bit targets, indexed (row & 3) · 4 + (x & 3).
inline constexpr std::array<uint8_t, 16> kDither4x4 = {7, 0, 5, 1, 2, 6, 4, 3, 4, 3, 7, 2, 0, 6, 1, 5};
// The 8 x 8 ordered dither of the float gradient ramps (values 0..63), indexed [y & 7][x & 7].
inline constexpr std::array<std::array<uint8_t, 8>, 8> kBayer8x8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// The most band workers a paint uses.
inline constexpr int32_t kMaxRasterWorkers = 15;

}  // namespace lumio
