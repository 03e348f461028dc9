/*
 * Scales coefficients by their factors and turns them into a block of 64 values, either as one
 * flat value or through a row pass and a column pass. The selector bounds how many coefficients
 * are read, and both passes share transform8, differing only in the step and the finishing step
 * applied to each output.
 */
#include "media/video/vp6/Vp6InverseTransform.h"

#include "media/video/vp6/Vp6Tables.h"

namespace lumio {

namespace {

// Cosines scaled by 65536.
constexpr int32_t kC1 = 64277;
constexpr int32_t kC2 = 60547;
constexpr int32_t kC3 = 54491;
constexpr int32_t kC4 = 46341;
constexpr int32_t kC5 = 36410;
constexpr int32_t kC6 = 25080;
constexpr int32_t kC7 = 12785;

// (x * c) >> 16 with the product wrapping in 32 bits, as the format's arithmetic has it.
inline int32_t mul(int32_t x, int32_t c) { return int32_t(uint32_t(x) * uint32_t(c)) >> 16; }

// One eight-point pass: in[k * step] for k = 0..7 into out[k * step].
template <typename In, typename Finish>
void transform8(const In* in, int32_t step, int16_t* out, Finish finish) {
    const int32_t i0 = in[0], i1 = in[step], i2 = in[2 * step], i3 = in[3 * step];
    const int32_t i4 = in[4 * step], i5 = in[5 * step], i6 = in[6 * step], i7 = in[7 * step];
    // A shortcut with the same result as the full calculation, since every product would be 0. It
    // pays off for rows that hold no covered coefficient.
    if ((i0 | i1 | i2 | i3 | i4 | i5 | i6 | i7) == 0) {
        for (int32_t k = 0; k < 8; ++k) out[k * step] = finish(0);
        return;
    }
    // The odd inputs are combined here and the even ones in e to h; the outputs are sums and
    // differences of the two groups.
    const int32_t a = mul(i1, kC1) + mul(i7, kC7);
    const int32_t b = mul(i1, kC7) - mul(i7, kC1);
    const int32_t c = mul(i3, kC3) + mul(i5, kC5);
    const int32_t d = mul(i5, kC3) - mul(i3, kC5);
    const int32_t ad = mul(a - c, kC4);
    const int32_t bd = mul(b - d, kC4);
    const int32_t cd = a + c;
    const int32_t dd = b + d;
    const int32_t e = mul(i0 + i4, kC4);
    const int32_t f = mul(i0 - i4, kC4);
    const int32_t g = mul(i2, kC2) + mul(i6, kC6);
    const int32_t h = mul(i2, kC6) - mul(i6, kC2);
    const int32_t ed = e - g;
    const int32_t gd = e + g;
    const int32_t add = f + ad;
    const int32_t bdd = bd - h;
    const int32_t fd = f - ad;
    const int32_t hd = bd + h;
    out[0] = finish(gd + cd);
    out[7 * step] = finish(gd - cd);
    out[step] = finish(add + hd);
    out[2 * step] = finish(add - hd);
    out[3 * step] = finish(ed + dd);
    out[4 * step] = finish(ed - dd);
    out[5 * step] = finish(fd + bdd);
    out[6 * step] = finish(fd - bdd);
}

// The two passes over the first `covered` zigzag coefficients: rows, then columns.
void transformCovered(int16_t coefficients[64], const int16_t factors[64], int16_t output[64], int32_t covered) {
    int32_t input[64] = {};
    for (int32_t k = 0; k < covered; ++k) {
        // Coefficients and factors are both indexed in scan order; only the destination goes
        // through the zigzag table to its raster place.
        input[kVp6Zigzag[k]] = int32_t(coefficients[k]) * factors[k];
        coefficients[k] = 0;
    }
    int16_t rows[64];
    for (int32_t r = 0; r < 8; ++r) {
        transform8(input + 8 * r, 1, rows + 8 * r, [](int32_t v) { return int16_t(v); });
    }
    // Columns read the finished rows, and only this pass removes the remaining scale, rounding
    // with 8 before the shift by 4.
    for (int32_t c = 0; c < 8; ++c) {
        transform8(rows + c, 8, output + c, [](int32_t v) { return int16_t((v + 8) >> 4); });
    }
}

}  // namespace

void vp6InverseTransform(int16_t coefficients[64], const int16_t factors[64], int16_t output[64], int32_t selector) {
    // The product is rounded once instead of passing through two truncating passes: 48 gives 63 >>
    // 5 = 1 and 49 gives 64 >> 5 = 2.
    if (selector <= 1) {
        // DC only: a flat block, rounded on its own terms.
        const int16_t value = int16_t((int32_t(coefficients[0]) * factors[0] + 15) >> 5);
        coefficients[0] = 0;
        for (int32_t k = 0; k < 64; ++k) output[k] = value;
        return;
    }
    transformCovered(coefficients, factors, output, selector <= 3 ? 3 : selector <= 10 ? 10 : 64);
}

}  // namespace lumio
