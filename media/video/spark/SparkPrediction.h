#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumio {

// What the decoder and the encoder predict alike: motion vectors from their neighbours, chroma vectors
// from luma ones, and blocks from a reference picture. Both sides run this one code, so that the
// encoder's reconstruction is the decoder's picture.

// A motion vector in half pixels.
struct SparkVector {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const SparkVector&, const SparkVector&) = default;
};

// A vector component (or a difference of two) brought into -32..31 by adding or subtracting 64.
[[nodiscard]] constexpr int32_t wrapSparkVector(int32_t value) {
    if (value < -32) return value + 64;
    if (value > 31) return value - 64;
    return value;
}

// The quantiser changes of the 2-bit DQUANT codes 0..3.
inline constexpr int32_t kSparkDquantSteps[4] = {-1, -2, 1, 2};

// A block's bit in a macroblock's coded-block pattern: the four luma blocks Y0..Y3, then Cb and Cr.
[[nodiscard]] constexpr int32_t sparkCodedBlockBit(int32_t block) { return 1 << (5 - block); }

// The chroma vector component of a one-vector macroblock's luma component: halved, with the quarter
// positions rounded to half positions.
[[nodiscard]] int32_t sparkChromaFromLuma(int32_t v);
// The chroma vector component of a four-vector macroblock from the sum of its four block components.
[[nodiscard]] int32_t sparkChromaFromSum(int32_t sum);

// The vectors of a picture's macroblocks, one per luma block (a one-vector macroblock repeats its
// vector), for predicting each new vector from its neighbours. Intra and skipped macroblocks keep
// (0, 0).
class SparkVectorField {
public:
    void resize(int32_t columns, int32_t rows);
    void clear();
    // The four block vectors of the macroblock.
    [[nodiscard]] SparkVector* at(int32_t column, int32_t row) {
        return &vectors_[size_t(row * columns_ + column) * 4];
    }
    // The predictor of the block's vector (0 for the macroblock vector and Y0, then Y1..Y3): the
    // median of the left, above and above-right candidates, with the whole picture as one group of
    // blocks, so the first row's macroblock vector, Y0 and Y1 take the left candidate alone.
    [[nodiscard]] SparkVector predict(int32_t column, int32_t row, int32_t block) const;

private:
    [[nodiscard]] SparkVector vectorAt(int32_t column, int32_t row, int32_t block) const;

    int32_t columns_ = 0;
    std::vector<SparkVector> vectors_;
};

// Writes the 8 x 8 prediction of a block from the reference at half-pixel vector (vx, vy) into the
// target (both addressed at the block's position, one stride), adding the residual (at its own
// stride) with results limited to 0..255 when one is given. Half positions average two or four
// neighbours with rounding up.
void predictSparkBlock(const uint8_t* reference, uint8_t* target, int32_t stride, int32_t vx, int32_t vy,
                       const int16_t* residual, int32_t residualStride);

// Repeats a plane's edge pixels `border` pixels outward on every side: each row's ends, then the
// first and last rows with their borders.
void extendSparkPlane(uint8_t* plane, int32_t stride, int32_t width, int32_t height, int32_t border);

}  // namespace lumio
