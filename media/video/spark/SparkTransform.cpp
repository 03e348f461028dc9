#include "media/video/spark/SparkTransform.h"

#include <algorithm>

namespace lumio {

namespace {

// Factors with 13 fraction bits; two more fraction bits are kept between the passes.
constexpr int32_t kConstBits = 13;
constexpr int32_t kPassBits = 2;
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
void inverseButterfly(const int32_t* in, int32_t step, int64_t* out) {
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

// Both passes: columns into the workspace with two extra fraction bits, then rows, descaled by the
// three bits more that make the result the inverse of the codec's definition.
template <typename Sink>
void inverseDct(const int32_t* coefficients, Sink&& store) {
    int32_t workspace[64];
    int64_t sums[8];
    for (int32_t column = 0; column < 8; ++column) {
        const int32_t* in = coefficients + column;
        const bool acZero = in[8] == 0 && in[16] == 0 && in[24] == 0 && in[32] == 0 && in[40] == 0 && in[48] == 0 &&
                            in[56] == 0;
        if (acZero) {
            for (int32_t row = 0; row < 8; ++row) workspace[row * 8 + column] = in[0] * (1 << kPassBits);
            continue;
        }
        inverseButterfly(in, 8, sums);
        for (int32_t row = 0; row < 8; ++row) workspace[row * 8 + column] = descale(sums[row], kConstBits - kPassBits);
    }
    constexpr int32_t kRowBits = kConstBits + kPassBits + 3;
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

}  // namespace

void inverseDct8x8(const int32_t* coefficients, int16_t* out, int32_t stride) {
    inverseDct(coefficients, [&](int32_t row, int32_t column, int32_t value) {
        out[row * stride + column] = static_cast<int16_t>(value);
    });
}

void inverseDct8x8(const int32_t* coefficients, uint8_t* out, int32_t stride) {
    inverseDct(coefficients, [&](int32_t row, int32_t column, int32_t value) {
        out[row * stride + column] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    });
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
