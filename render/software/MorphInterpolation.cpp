/*
 * Blends rectangles, matrices, 16-bit values and colour bytes between two states. Rectangles,
 * colours, matrix translations and fixed-form matrix elements share one rounding integer blend;
 * 16-bit values repeat its formula in wrapping unsigned arithmetic, and float-form matrix elements
 * are blended without rounding to integers.
 */
#include "render/software/MorphInterpolation.h"

namespace lumio {

namespace {

int32_t morphLerpInt(int32_t a, int32_t b, int32_t ratio) {
    // The difference of two int32 values and its product with the ratio need 64 bits. Adding
    // 0x8000 rounds to nearest: from 10 to 13 at ratio 0x8000, 98304 + 32768 shifts down to 2,
    // giving 12.
    const int64_t step = (static_cast<int64_t>(ratio) * (static_cast<int64_t>(b) - a) + 0x8000) >> 16;
    return static_cast<int32_t>(a + step);
}

float morphLerpFloat(float x, float y, int32_t ratio) {
    return x + (y - x) * static_cast<float>(ratio) * (1.0f / 65536.0f);
}

}  // namespace

void lerpRect(const int32_t a[4], const int32_t b[4], int32_t ratio, int32_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = morphLerpInt(a[i], b[i], ratio);
}

void lerpMatrix(MATRIX& start, MATRIX& end, int32_t ratio, MATRIX& out, const ContentVersionQuery* player) {
    if (isLmv8OrLater(player)) {
        start.toFloat();
        end.toFloat();
        out.real = {morphLerpFloat(start.real.a, end.real.a, ratio), morphLerpFloat(start.real.b, end.real.b, ratio),
                    morphLerpFloat(start.real.c, end.real.c, ratio), morphLerpFloat(start.real.d, end.real.d, ratio)};
        out.form = MATRIX::kFloatForm;
    } else {
        if (start.isFloat()) start.toFixed();
        if (end.isFloat()) end.toFixed();
        out.fixed = {morphLerpInt(start.fixed.a, end.fixed.a, ratio), morphLerpInt(start.fixed.b, end.fixed.b, ratio),
                     morphLerpInt(start.fixed.c, end.fixed.c, ratio), morphLerpInt(start.fixed.d, end.fixed.d, ratio)};
        out.form = MATRIX::kFixedForm;
    }
    out.tx = morphLerpInt(start.tx, end.tx, ratio);
    out.ty = morphLerpInt(start.ty, end.ty, ratio);
}

void lerpShorts(const uint16_t a[4], const uint16_t b[4], uint32_t ratio, uint16_t out[4]) {
    for (int i = 0; i < 4; ++i) {
        // Unsigned 32-bit arithmetic throughout: the low 16 bits of the result do not depend on
        // whether the shift keeps the sign.
        const uint32_t delta = static_cast<uint32_t>(b[i]) - a[i];
        // A falling value works through wraparound: from 5 to 3 at 0x8000, the product is
        // 0xffff0000, the shifted sum 0xffff, and 5 + 0xffff keeps 4 in its low 16 bits.
        out[i] = static_cast<uint16_t>(a[i] + ((ratio * delta + 0x8000u) >> 16));
    }
}

void lerpColor(const uint8_t a[4], const uint8_t b[4], int32_t ratio, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) {
        // Holding the ratio to its range keeps the blend between the two bytes; 200 to 255 at
        // 0x20000 would otherwise reach 310 and be stored as 54.
        if (ratio <= 0) {
            out[i] = a[i];
        } else if (ratio >= 0x10000) {
            out[i] = b[i];
        } else {
            out[i] = static_cast<uint8_t>(morphLerpInt(a[i], b[i], ratio));
        }
    }
}

}  // namespace lumio
