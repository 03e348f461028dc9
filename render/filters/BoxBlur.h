#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// The fixed-point box of one blur axis: a box of r pixels whose N full-weight pixels on each side of
// the centre weigh A = 2^s and whose two end pixels weigh c (0 <= c < A), total weight W <= 255.
struct BoxBlurParams {
    int32_t fullCount = 0;        // n = N + 1
    int32_t windowLength = 0;     // 2n
    int32_t weightShift = 0;      // log2 W when W is a power of two and the end weights allow it
    int32_t reciprocalHigh = 0;   // integer part of 65536 / W
    int32_t reciprocalLow = 0;    // frac(65536 / W) * 65536 + 1, truncated
    int32_t reciprocal = 0;       // R = floor(2^24 / W) + 1
    int32_t edgeSeed = 0;         // A * 2n
    int32_t fractionShift = 0;    // s
    int32_t endWeight = 0;        // c
    int32_t innerEndWeight = 0;   // A - c
    int32_t endWeightShift = 0;   // log2 c when a power of two
    int32_t innerEndWeightShift = 0;
    int32_t middleCount = 0;      // len - 2n

    [[nodiscard]] int32_t halfWidth() const { return fullCount - 1; }  // N
    [[nodiscard]] int32_t fullWeight() const { return 1 << fractionShift; }
    [[nodiscard]] int32_t totalWeight() const { return fullWeight() * (2 * halfWidth() + 1) + 2 * endWeight; }
};

// The box for a line of `length` pixels and a blur of `amount` pixels; false when the line needs no blur.
[[nodiscard]] bool boxBlurParams(int32_t length, double amount, BoxBlurParams& params);

// Where the values of a set of lines lie: value p of line i at byte i * lineStep + p * valueStep.
struct BlurLineLayout {
    ptrdiff_t lineStep = 0;
    ptrdiff_t valueStep = 0;
};

// Blurs `lines` lines of `length` values with `passes` box passes each, from the source's layout into
// the destination's: rows into rows, or transposed (output position p of line i in row p, column i).
// The destination may be the source itself in the same layout: each line is read whole before its
// result is written. The alpha kernel works on bytes, the pixel kernel on premultiplied 0xAARRGGBB
// words. False when the scratch lines cannot be allocated (nothing written).
[[nodiscard]] bool boxBlurAlphaLines(const uint8_t* source, BlurLineLayout sourceLayout, uint8_t* destination,
                                     BlurLineLayout destinationLayout, int32_t length, int32_t lines, int32_t passes,
                                     double amount);
[[nodiscard]] bool boxBlurArgbLines(const uint8_t* source, BlurLineLayout sourceLayout, uint8_t* destination,
                                    BlurLineLayout destinationLayout, int32_t length, int32_t lines, int32_t passes,
                                    double amount);

}  // namespace lumio
