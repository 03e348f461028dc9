#include "media/video/spark/SparkTransform.h"

#include <algorithm>
#include <cstdint>

#include <emmintrin.h>

namespace lumio {

namespace {

// Factors with 13 fraction bits; two more fraction bits are kept between the passes.
constexpr int32_t kConstBits = 13;
constexpr int32_t kPassBits = 2;
// The second pass rounds away the factors' and the first pass's fraction bits and three bits more.
constexpr int32_t kRowBits = kConstBits + kPassBits + 3;
constexpr int32_t k0298631336 = 2446;
constexpr int32_t k0390180644 = 3196;
constexpr int32_t k0541196100 = 4433;
constexpr int32_t k0765366865 = 6270;
constexpr int32_t k0899976223 = 7373;
constexpr int32_t k1175875602 = 9633;
constexpr int32_t k1501321110 = 12299;
constexpr int32_t k1847759065 = 15137;
constexpr int32_t k1961570560 = 16069;
constexpr int32_t k2053119869 = 16819;
constexpr int32_t k2562915447 = 20995;
constexpr int32_t k3072711026 = 25172;

// Rounds away n fraction bits.
constexpr int32_t descale(int64_t value, int32_t n) {
    return static_cast<int32_t>((value + (int64_t{1} << (n - 1))) >> n);
}

// One eight-point inverse over in[0], in[step], ... in[7 step] into out[0..7] before descaling:
// the shared butterfly of both passes.
template <typename Input>
constexpr void inverseButterfly(const Input* in, int32_t step, int64_t* out) {
    // Even part.
    int64_t z2 = in[2 * step];
    int64_t z3 = in[6 * step];
    int64_t z1 = (z2 + z3) * k0541196100;
    const int64_t even2 = z1 - z3 * k1847759065;
    const int64_t even3 = z1 + z2 * k0765366865;
    z2 = in[0];
    z3 = in[4 * step];
    const int64_t even0 = (z2 + z3) * (int64_t{1} << kConstBits);
    const int64_t even1 = (z2 - z3) * (int64_t{1} << kConstBits);
    const int64_t tmp10 = even0 + even3;
    const int64_t tmp13 = even0 - even3;
    const int64_t tmp11 = even1 + even2;
    const int64_t tmp12 = even1 - even2;

    // Odd part.
    int64_t tmp0 = in[7 * step];
    int64_t tmp1 = in[5 * step];
    int64_t tmp2 = in[3 * step];
    int64_t tmp3 = in[1 * step];
    z1 = tmp0 + tmp3;
    z2 = tmp1 + tmp2;
    z3 = tmp0 + tmp2;
    int64_t z4 = tmp1 + tmp3;
    const int64_t z5 = (z3 + z4) * k1175875602;
    tmp0 *= k0298631336;
    tmp1 *= k2053119869;
    tmp2 *= k3072711026;
    tmp3 *= k1501321110;
    z1 *= -k0899976223;
    z2 *= -k2562915447;
    z3 = z3 * -k1961570560 + z5;
    z4 = z4 * -k0390180644 + z5;
    tmp0 += z1 + z3;
    tmp1 += z2 + z4;
    tmp2 += z2 + z3;
    tmp3 += z1 + z4;

    out[0] = tmp10 + tmp3;
    out[7] = tmp10 - tmp3;
    out[1] = tmp11 + tmp2;
    out[6] = tmp11 - tmp2;
    out[2] = tmp12 + tmp1;
    out[5] = tmp12 - tmp1;
    out[3] = tmp13 + tmp0;
    out[4] = tmp13 - tmp0;
}

// One eight-point forward transform of d[0..7] before descaling; outputs 0 and 4 carry no fraction
// bits, the others kConstBits.
void forwardButterfly(const int64_t* d, int64_t* out) {
    const int64_t tmp0 = d[0] + d[7];
    const int64_t tmp1 = d[1] + d[6];
    const int64_t tmp2 = d[2] + d[5];
    const int64_t tmp3 = d[3] + d[4];
    int64_t tmp4 = d[3] - d[4];
    int64_t tmp5 = d[2] - d[5];
    int64_t tmp6 = d[1] - d[6];
    int64_t tmp7 = d[0] - d[7];

    // Even part.
    const int64_t tmp10 = tmp0 + tmp3;
    const int64_t tmp13 = tmp0 - tmp3;
    const int64_t tmp11 = tmp1 + tmp2;
    const int64_t tmp12 = tmp1 - tmp2;
    out[0] = tmp10 + tmp11;
    out[4] = tmp10 - tmp11;
    const int64_t even = (tmp12 + tmp13) * k0541196100;
    out[2] = even + tmp13 * k0765366865;
    out[6] = even - tmp12 * k1847759065;

    // Odd part.
    int64_t z1 = tmp4 + tmp7;
    int64_t z2 = tmp5 + tmp6;
    int64_t z3 = tmp4 + tmp6;
    int64_t z4 = tmp5 + tmp7;
    const int64_t z5 = (z3 + z4) * k1175875602;
    tmp4 *= k0298631336;
    tmp5 *= k2053119869;
    tmp6 *= k3072711026;
    tmp7 *= k1501321110;
    z1 *= -k0899976223;
    z2 *= -k2562915447;
    z3 = z3 * -k1961570560 + z5;
    z4 = z4 * -k0390180644 + z5;
    out[7] = tmp4 + z1 + z3;
    out[5] = tmp5 + z2 + z4;
    out[3] = tmp6 + z2 + z3;
    out[1] = tmp7 + z1 + z4;
}

// Both passes in 64-bit arithmetic: columns into the workspace with two extra fraction bits, then
// rows, descaled by the three bits more that make the result the inverse of the codec's definition.
template <typename Sink>
void inverseDctWide(const int16_t* coefficients, Sink&& store) {
    int32_t workspace[64];
    int64_t sums[8];
    for (int32_t column = 0; column < 8; ++column) {
        const int16_t* in = coefficients + column;
        const bool acZero = in[8] == 0 && in[16] == 0 && in[24] == 0 && in[32] == 0 && in[40] == 0 && in[48] == 0 &&
                            in[56] == 0;
        if (acZero) {
            for (int32_t row = 0; row < 8; ++row) workspace[row * 8 + column] = in[0] * (1 << kPassBits);
            continue;
        }
        inverseButterfly(in, 8, sums);
        for (int32_t row = 0; row < 8; ++row) workspace[row * 8 + column] = descale(sums[row], kConstBits - kPassBits);
    }
    for (int32_t row = 0; row < 8; ++row) {
        const int32_t* in = workspace + row * 8;
        const bool acZero = in[1] == 0 && in[2] == 0 && in[3] == 0 && in[4] == 0 && in[5] == 0 && in[6] == 0 && in[7] == 0;
        if (acZero) {
            const int32_t value = descale(in[0], kPassBits + 3);
            for (int32_t column = 0; column < 8; ++column) store(row, column, value);
            continue;
        }
        inverseButterfly(in, 1, sums);
        for (int32_t column = 0; column < 8; ++column) store(row, column, descale(sums[column], kRowBits));
    }
}

void storeWide(const int16_t* coefficients, int16_t* out, int32_t stride) {
    inverseDctWide(coefficients, [&](int32_t row, int32_t column, int32_t value) {
        out[row * stride + column] = static_cast<int16_t>(value);
    });
}

void storeWide(const int16_t* coefficients, uint8_t* out, int32_t stride) {
    inverseDctWide(coefficients, [&](int32_t row, int32_t column, int32_t value) {
        out[row * stride + column] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    });
}

// The vector form. Each pass of the butterfly is an exact integer sum of its inputs times fixed
// factors (the butterfly rounds only at the end of a pass), so it can be computed as a matrix
// product with 16-bit inputs and 16 x 16 -> 32-bit multiply-adds, eight lines at a time, giving the
// same integers as long as no sum overflows. The factors come from the butterfly itself, run on each
// unit input.
struct InverseMatrix {
    int32_t factor[8][8] = {};  // [output][input]
};

constexpr InverseMatrix inverseMatrix() {
    InverseMatrix matrix;
    for (int32_t input = 0; input < 8; ++input) {
        int32_t unit[8] = {};
        unit[input] = 1;
        int64_t out[8] = {};
        inverseButterfly(unit, 1, out);
        for (int32_t output = 0; output < 8; ++output) matrix.factor[output][input] = static_cast<int32_t>(out[output]);
    }
    return matrix;
}

constexpr InverseMatrix kInverse = inverseMatrix();

// The largest sum of factor magnitudes over one output.
constexpr int64_t largestFactorSum() {
    int64_t largest = 0;
    for (const auto& row : kInverse.factor) {
        int64_t sum = 0;
        for (const int32_t f : row) sum += f < 0 ? -f : f;
        largest = sum > largest ? sum : largest;
    }
    return largest;
}

constexpr bool mirrored() {
    // Output 7 - n takes the even inputs as output n does and the odd ones negated, so the vector
    // pass computes outputs n and 7 - n from one even and one odd sum.
    for (int32_t n = 0; n < 4; ++n) {
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t expected = (k & 1) == 0 ? kInverse.factor[n][k] : -kInverse.factor[n][k];
            if (kInverse.factor[7 - n][k] != expected) return false;
        }
    }
    return true;
}

constexpr bool factorsFitSixteenBits() {
    for (const auto& row : kInverse.factor) {
        for (const int32_t f : row) {
            if (f < -32767 || f > 32767) return false;
        }
    }
    return true;
}

static_assert(mirrored());
static_assert(factorsFitSixteenBits());
// With every input of a pass within 16 bits, no sum (the rounding term included) leaves 32 bits.
static_assert(32768 * largestFactorSum() + (int64_t{1} << (kRowBits - 1)) <= INT32_MAX);

// The factors as _mm_madd_epi16 takes them over inputs interleaved in pairs: for each output n of
// 0..3, lanes of (factor of input a, factor of input b) for the pairs (0, 4), (2, 6), (1, 3), (5, 7).
constexpr int32_t kInputPairs[4][2] = {{0, 4}, {2, 6}, {1, 3}, {5, 7}};

struct PairFactors {
    alignas(16) int16_t lanes[4][4][8] = {};  // [output][pair][lane]
};

constexpr PairFactors pairFactors() {
    PairFactors factors;
    for (int32_t n = 0; n < 4; ++n) {
        for (int32_t pair = 0; pair < 4; ++pair) {
            for (int32_t lane = 0; lane < 8; ++lane) {
                factors.lanes[n][pair][lane] = static_cast<int16_t>(kInverse.factor[n][kInputPairs[pair][lane & 1]]);
            }
        }
    }
    return factors;
}

constexpr PairFactors kPairFactors = pairFactors();

// Accumulates whether every 32-bit lane of the values lies in -32768..32767: (v + 0x8000) has no
// upper bits for each of them, so neither has their OR.
[[gnu::always_inline]] inline __m128i accumulateRange(__m128i range, __m128i value) {
    return _mm_or_si128(range, _mm_add_epi32(value, _mm_set1_epi32(0x8000)));
}

bool inSixteenBits(__m128i range) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(range, 16), _mm_setzero_si128())) == 0xFFFF;
}

// One pass over eight lines of 16-bit inputs (line k holding input k for eight transforms side by
// side) into the eight outputs in the same lines, rounded down by kShift bits and packed to 16 bits
// with saturation. With kCheckRange, range accumulates the sums before packing, so that the caller
// learns whether saturation changed any.
template <int32_t kShift, bool kCheckRange>
[[gnu::always_inline]] inline void vectorPass(__m128i* lines, __m128i& range) {
    const __m128i rounding = _mm_set1_epi32(1 << (kShift - 1));
    __m128i pairs[4][2];
    for (int32_t pair = 0; pair < 4; ++pair) {
        const __m128i a = lines[kInputPairs[pair][0]];
        const __m128i b = lines[kInputPairs[pair][1]];
        pairs[pair][0] = _mm_unpacklo_epi16(a, b);
        pairs[pair][1] = _mm_unpackhi_epi16(a, b);
    }
#pragma GCC unroll 4
    for (int32_t n = 0; n < 4; ++n) {
        const __m128i* factors = reinterpret_cast<const __m128i*>(kPairFactors.lanes[n]);
        __m128i sums[2][2];
        for (int32_t half = 0; half < 2; ++half) {
            const __m128i even = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(pairs[0][half], factors[0]),
                                                             _mm_madd_epi16(pairs[1][half], factors[1])),
                                               rounding);
            const __m128i odd = _mm_add_epi32(_mm_madd_epi16(pairs[2][half], factors[2]),
                                              _mm_madd_epi16(pairs[3][half], factors[3]));
            sums[0][half] = _mm_srai_epi32(_mm_add_epi32(even, odd), kShift);
            sums[1][half] = _mm_srai_epi32(_mm_sub_epi32(even, odd), kShift);
            if constexpr (kCheckRange) range = accumulateRange(accumulateRange(range, sums[0][half]), sums[1][half]);
        }
        lines[n] = _mm_packs_epi32(sums[0][0], sums[0][1]);
        lines[7 - n] = _mm_packs_epi32(sums[1][0], sums[1][1]);
    }
}

[[gnu::always_inline]] inline void transpose8x8(__m128i* rows) {
    const __m128i a0 = _mm_unpacklo_epi16(rows[0], rows[1]);
    const __m128i a1 = _mm_unpackhi_epi16(rows[0], rows[1]);
    const __m128i a2 = _mm_unpacklo_epi16(rows[2], rows[3]);
    const __m128i a3 = _mm_unpackhi_epi16(rows[2], rows[3]);
    const __m128i a4 = _mm_unpacklo_epi16(rows[4], rows[5]);
    const __m128i a5 = _mm_unpackhi_epi16(rows[4], rows[5]);
    const __m128i a6 = _mm_unpacklo_epi16(rows[6], rows[7]);
    const __m128i a7 = _mm_unpackhi_epi16(rows[6], rows[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2);
    const __m128i b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3);
    const __m128i b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6);
    const __m128i b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7);
    const __m128i b7 = _mm_unpackhi_epi32(a5, a7);
    rows[0] = _mm_unpacklo_epi64(b0, b4);
    rows[1] = _mm_unpackhi_epi64(b0, b4);
    rows[2] = _mm_unpacklo_epi64(b1, b5);
    rows[3] = _mm_unpackhi_epi64(b1, b5);
    rows[4] = _mm_unpacklo_epi64(b2, b6);
    rows[5] = _mm_unpackhi_epi64(b2, b6);
    rows[6] = _mm_unpacklo_epi64(b3, b7);
    rows[7] = _mm_unpackhi_epi64(b3, b7);
}

// Both passes in vector form into eight rows of 16-bit results; false, with nothing computed that
// counts, when a value between the passes needs more than 16 bits.
bool inverseDctVector(const int16_t* coefficients, __m128i* lines) {
    for (int32_t v = 0; v < 8; ++v) lines[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + 8 * v));
    // Columns: line v holds vertical frequency v of every column.
    __m128i range = _mm_setzero_si128();
    vectorPass<kConstBits - kPassBits, true>(lines, range);
    if (!inSixteenBits(range)) return false;
    // Rows: transposed, line u holds horizontal frequency u of every row; the results come out
    // transposed and are turned back.
    transpose8x8(lines);
    vectorPass<kRowBits, false>(lines, range);
    transpose8x8(lines);
    return true;
}

}  // namespace

void inverseDct8x8Wide(const int16_t* coefficients, int16_t* out, int32_t stride) {
    storeWide(coefficients, out, stride);
}

void inverseDct8x8(const int16_t* coefficients, int16_t* out, int32_t stride) {
    __m128i rows[8];
    if (!inverseDctVector(coefficients, rows)) return storeWide(coefficients, out, stride);
    for (int32_t y = 0; y < 8; ++y) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + y * stride), rows[y]);
}

void inverseDct8x8(const int16_t* coefficients, uint8_t* out, int32_t stride) {
    __m128i rows[8];
    if (!inverseDctVector(coefficients, rows)) return storeWide(coefficients, out, stride);
    for (int32_t y = 0; y < 8; ++y) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + y * stride), _mm_packus_epi16(rows[y], rows[y]));
    }
}

void forwardDct8x8(const int16_t* samples, int32_t* coefficients) {
    int32_t workspace[64];
    int64_t line[8];
    int64_t sums[8];
    // Rows, keeping two fraction bits (the DC and middle terms are exact sums, scaled up).
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t i = 0; i < 8; ++i) line[i] = samples[row * 8 + i];
        forwardButterfly(line, sums);
        for (int32_t u = 0; u < 8; ++u) {
            workspace[row * 8 + u] = (u & 3) == 0 ? static_cast<int32_t>(sums[u] * (1 << kPassBits))
                                                  : descale(sums[u], kConstBits - kPassBits);
        }
    }
    // Columns, descaled by three bits more.
    for (int32_t column = 0; column < 8; ++column) {
        for (int32_t i = 0; i < 8; ++i) line[i] = workspace[i * 8 + column];
        forwardButterfly(line, sums);
        for (int32_t v = 0; v < 8; ++v) {
            coefficients[v * 8 + column] = (v & 3) == 0 ? descale(sums[v], kPassBits + 3)
                                                        : descale(sums[v], kConstBits + kPassBits + 3);
        }
    }
}

}  // namespace lumio
