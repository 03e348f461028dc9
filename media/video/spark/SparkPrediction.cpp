/*
 * Derives motion vectors and builds predicted blocks from a reference plane. A vector field
 * supplies the predictor for each new luma vector, the chroma functions turn the finished luma
 * vectors into chroma ones, and predictSparkBlock applies a vector to pixels, with the residual
 * added in the same pass. Since vectors may point past the picture's edge, the reference has to be
 * bordered with extendSparkPlane before blocks are predicted from it. The field is filled in
 * coding order, as each prediction reads vectors stored earlier.
 */
#include "media/video/spark/SparkPrediction.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

namespace lumio {

namespace {

// Rounding of a four-vector macroblock's summed vector to the chroma's half pixels.
constexpr int32_t kSparkChromaSumRounding[16] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};

// Motion compensation works on 8 x 8 blocks.
constexpr int32_t kSparkPredictedBlock = 8;

// For 3, 9 and 5: the smaller of the first two is 3, the larger capped by 5 is 5, and the greater
// of those, 5, is the median.
int32_t medianOf(int32_t a, int32_t b, int32_t c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// A row of the block's eight bytes, widened to 16-bit lanes.
__m128i loadSparkRow(const uint8_t* p) {
    // The 16-bit lanes give room for sums of four pixels, up to 1020, before the shift brings them
    // back.
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// One prediction kind over a block: a copy, or the average of two or four neighbours, plus the
// residual when there is one, clamped to 0..255; eight pixels of a row at a time. The residual adds
// with 16-bit saturation, which the clamp then cannot tell from the exact sum.
template <bool kHalfX, bool kHalfY, bool kResidual>
void predictRows(const uint8_t* p, uint8_t* target, int32_t stride, const int16_t* residual, int32_t residualStride) {
    // Half positions also read the column right of the block, the row below it, or both, so up to
    // 9 x 9 reference pixels must be readable.
    for (int32_t row = 0; row < kSparkPredictedBlock; ++row, p += stride, target += stride) {
        __m128i value;
        if constexpr (kHalfX && kHalfY) {
            const __m128i sum = _mm_add_epi16(_mm_add_epi16(loadSparkRow(p), loadSparkRow(p + 1)),
                                              _mm_add_epi16(loadSparkRow(p + stride), loadSparkRow(p + stride + 1)));
            // Adding 2 before the shift rounds halves up: 10, 11, 12 and 13 sum to 46, and 48 >> 2
            // gives 12.
            value = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
        } else if constexpr (kHalfX) {
            value = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(loadSparkRow(p), loadSparkRow(p + 1)), _mm_set1_epi16(1)), 1);
        } else if constexpr (kHalfY) {
            value = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(loadSparkRow(p), loadSparkRow(p + stride)), _mm_set1_epi16(1)), 1);
        } else {
            value = loadSparkRow(p);
        }
        if constexpr (kResidual) {
            // The residual stride counts 16-bit values, not bytes, and the load needs no
            // alignment.
            value = _mm_adds_epi16(value, _mm_loadu_si128(reinterpret_cast<const __m128i*>(residual + row * residualStride)));
        }
        // The pack does the clamp to 0..255; only the low eight bytes are stored, so pixels beside
        // the block stay untouched.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(value, value));
    }
}

// Picks the kind once per block, which keeps the row loop free of branches on the vector.
template <bool kResidual>
void predictKind(const uint8_t* p, uint8_t* target, int32_t stride, bool halfX, bool halfY, const int16_t* residual,
                 int32_t residualStride) {
    if (halfX && halfY) {
        predictRows<true, true, kResidual>(p, target, stride, residual, residualStride);
    } else if (halfX) {
        predictRows<true, false, kResidual>(p, target, stride, residual, residualStride);
    } else if (halfY) {
        predictRows<false, true, kResidual>(p, target, stride, residual, residualStride);
    } else {
        predictRows<false, false, kResidual>(p, target, stride, residual, residualStride);
    }
}

}  // namespace

// Works on the magnitude so that opposite vectors give opposite results. A luma 4 gives 2 exactly,
// while 5, 6 and 7 all give 3, because any remainder of a division by 4 sets the half-pixel bit.
int32_t sparkChromaFromLuma(int32_t v) {
    if (v == 0) return 0;
    const int32_t magnitude = v < 0 ? -v : v;
    const int32_t chroma = (magnitude >> 1) | ((magnitude & 3) != 0 ? 1 : 0);
    return v < 0 ? -chroma : chroma;
}

int32_t sparkChromaFromSum(int32_t sum) {
    const int32_t magnitude = sum < 0 ? -sum : sum;
    // Sixteen units of the sum make one whole chroma pixel, or two half pixels; the table rounds
    // the rest. A sum of 37 gives 2 * 2 + 1 = 5.
    const int32_t chroma = 2 * (magnitude >> 4) + kSparkChromaSumRounding[magnitude & 15];
    return sum < 0 ? -chroma : chroma;
}

// Also resets every vector to (0, 0), even when the size is unchanged.
void SparkVectorField::resize(int32_t columns, int32_t rows) {
    columns_ = columns;
    vectors_.assign(size_t(columns) * size_t(rows) * 4, SparkVector{});
}

void SparkVectorField::clear() { std::fill(vectors_.begin(), vectors_.end(), SparkVector{}); }

SparkVector SparkVectorField::vectorAt(int32_t column, int32_t row, int32_t block) const {
    // Neighbours outside the picture count as (0, 0). Rows below are not checked, since predict
    // asks only for the current row and the one above.
    if (column < 0 || column >= columns_ || row < 0) return {};
    return vectors_[size_t(row * columns_ + column) * 4 + size_t(block)];
}

// Blocks lie as Y0 Y1 over Y2 Y3. The macroblocks to the left, above and above right, and the
// lower-numbered blocks of this one, must already hold their final vectors.
SparkVector SparkVectorField::predict(int32_t column, int32_t row, int32_t block) const {
    const int32_t c = column;
    const int32_t r = row;
    SparkVector left;
    SparkVector above;
    SparkVector aboveRight;
    switch (block) {
        case 0:
            left = vectorAt(c - 1, r, 1);
            above = vectorAt(c, r - 1, 2);
            aboveRight = vectorAt(c + 1, r - 1, 2);
            break;
        case 1:
            left = vectorAt(c, r, 0);
            above = vectorAt(c, r - 1, 3);
            aboveRight = vectorAt(c + 1, r - 1, 2);
            break;
        case 2:
            left = vectorAt(c - 1, r, 3);
            above = vectorAt(c, r, 0);
            aboveRight = vectorAt(c, r, 1);
            break;
        // Y3 takes its three candidates from its own macroblock, so Y0, Y1 and Y2 must be stored
        // first.
        default:
            left = vectorAt(c, r, 2);
            above = vectorAt(c, r, 0);
            aboveRight = vectorAt(c, r, 1);
            break;
    }
    // Without this the two candidates above would be (0, 0) and the median would be zero whatever
    // the left vector is. Y2 and Y3 have real blocks above them even in the first row.
    if (r == 0 && block < 2) return left;
    return {medianOf(left.x, above.x, aboveRight.x), medianOf(left.y, above.y, aboveRight.y)};
}

void predictSparkBlock(const uint8_t* reference, uint8_t* target, int32_t stride, int32_t vx, int32_t vy,
                       const int16_t* residual, int32_t residualStride) {
    // The shift rounds down and the low bit then adds a half: -3 becomes -2 whole pixels plus a
    // half, that is -1.5.
    const uint8_t* p = reference + ptrdiff_t{vy >> 1} * stride + (vx >> 1);
    const bool halfX = (vx & 1) != 0;
    const bool halfY = (vy & 1) != 0;
    if (residual != nullptr) {
        predictKind<true>(p, target, stride, halfX, halfY, residual, residualStride);
    } else {
        predictKind<false>(p, target, stride, halfX, halfY, nullptr, 0);
    }
}

void extendSparkPlane(uint8_t* plane, int32_t stride, int32_t width, int32_t height, int32_t border) {
    // The sides come first, so that the copies of the first and last rows below also fill the
    // corners.
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = plane + ptrdiff_t{row} * stride;
        std::memset(line - border, line[0], size_t(border));
        std::memset(line + width, line[width - 1], size_t(border));
    }
    const uint8_t* top = plane - border;
    const uint8_t* bottom = plane + ptrdiff_t{height - 1} * stride - border;
    // The stride must be at least this long, or one row's border would overwrite its neighbour's
    // pixels.
    const size_t rowBytes = size_t(width + 2 * border);
    for (int32_t row = 1; row <= border; ++row) {
        std::memcpy(plane - ptrdiff_t{row} * stride - border, top, rowBytes);
        std::memcpy(plane + ptrdiff_t{height - 1 + row} * stride - border, bottom, rowBytes);
    }
}

}  // namespace lumio
