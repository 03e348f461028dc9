// The integer DCT pair against the transform in double precision, the quantiser tables and the
// deblocking filter's edge arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "media/video/spark/SparkDeblocking.h"
#include "media/video/spark/SparkQuantTables.h"
#include "media/video/spark/SparkTransform.h"

namespace lumio {
namespace {

// The codec's DCT basis: C(u) cos((2x + 1) u pi / 16), C(0) = 1 / sqrt 2, with the factor 1/4.
double basis(int32_t u, int32_t x) {
    const double c = u == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
    return c * std::cos((2 * x + 1) * u * M_PI / 16.0);
}

double exactInverse(const int16_t* coefficients, int32_t y, int32_t x) {
    double sum = 0;
    for (int32_t v = 0; v < 8; ++v) {
        for (int32_t u = 0; u < 8; ++u) sum += basis(v, y) * basis(u, x) * coefficients[v * 8 + u];
    }
    return sum / 4.0;
}

double exactForward(const int16_t* samples, int32_t v, int32_t u) {
    double sum = 0;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) sum += basis(v, y) * basis(u, x) * samples[y * 8 + x];
    }
    return sum / 4.0;
}

TEST(SparkTransformTest, InverseIsWithinOneOfTheExactTransform) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> value(-300, 300);
    std::uniform_int_distribution<int> count(1, 64);
    for (int32_t trial = 0; trial < 2000; ++trial) {
        int16_t coefficients[64] = {};
        // Sparse and dense blocks alike.
        const int32_t filled = count(random);
        for (int32_t i = 0; i < filled; ++i) coefficients[random() % 64] = int16_t(value(random));
        int16_t residual[64];
        uint8_t pixels[64];
        inverseDct8x8(coefficients, residual, 8);
        inverseDct8x8(coefficients, pixels, 8);
        for (int32_t i = 0; i < 64; ++i) {
            const double exact = exactInverse(coefficients, i / 8, i % 8);
            ASSERT_LE(std::abs(residual[i] - exact), 1.0) << trial << " " << i;
            ASSERT_EQ(pixels[i], std::clamp<int32_t>(residual[i], 0, 255));
        }
    }
}

// The inverse keeps its values in 16 bits where a block allows and falls back on 64-bit arithmetic
// where it does not; both must give the same residuals and pixels. Blocks of every kind: sparse and
// dense within the decoder's 12 bits, and columns of every sign pattern at magnitudes around the
// point where the values between the passes outgrow 16 bits, on either side of it. Past 12 bits the
// residuals themselves may outgrow 16 bits, so only they are compared there.
TEST(SparkTransformTest, InverseEqualsItsWideFormAtEveryRange) {
    auto expectSame = [](const int16_t* coefficients, const char* kind, int32_t trial, bool pixelsToo = true) {
        int16_t wide[64];
        int16_t residual[64];
        uint8_t pixels[64];
        inverseDct8x8Wide(coefficients, wide, 8);
        inverseDct8x8(coefficients, residual, 8);
        inverseDct8x8(coefficients, pixels, 8);
        for (int32_t i = 0; i < 64; ++i) {
            ASSERT_EQ(residual[i], wide[i]) << kind << " " << trial << " " << i;
            if (pixelsToo) {
                ASSERT_EQ(pixels[i], std::clamp<int32_t>(wide[i], 0, 255)) << kind << " " << trial << " " << i;
            }
        }
    };
    std::mt19937 random(29);
    for (const int32_t limit : {300, 2048, 32767}) {
        std::uniform_int_distribution<int> value(-limit, limit);
        for (int32_t trial = 0; trial < 1000; ++trial) {
            int16_t coefficients[64] = {};
            const int32_t filled = trial % 2 == 0 ? 64 : 1 + trial % 9;
            for (int32_t i = 0; i < filled; ++i) coefficients[random() % 64] = int16_t(value(random));
            expectSame(coefficients, "random", trial, limit <= 2048);
        }
    }
    for (int32_t signs = 0; signs < 256; ++signs) {
        for (const int32_t magnitude : {1000, 1090, 1094, 1096, 1097, 1100, 1200, 2047}) {
            int16_t coefficients[64] = {};
            for (int32_t v = 0; v < 8; ++v) {
                const int16_t c = int16_t((signs >> v) & 1 ? -magnitude : magnitude);
                coefficients[v * 8 + signs % 8] = c;
                coefficients[v * 8 + 7] = c;
            }
            expectSame(coefficients, "column", signs * 10000 + magnitude);
        }
    }
}

TEST(SparkTransformTest, DcOnlyBlocks) {
    for (const int16_t dc : {8, -8, 4, 2040, -2048, 2047}) {
        int16_t coefficients[64] = {dc};
        int16_t residual[64];
        inverseDct8x8(coefficients, residual, 8);
        for (int16_t r : residual) ASSERT_EQ(r, inverseDctOfDc(dc)) << dc;
    }
    EXPECT_EQ(inverseDctOfDc(8), 1);
    EXPECT_EQ(inverseDctOfDc(-8), -1);
    EXPECT_EQ(inverseDctOfDc(4), 1);
}

TEST(SparkTransformTest, ForwardIsWithinOneOfTheExactTransform) {
    int16_t flat[64];
    std::fill_n(flat, 64, 255);
    int32_t coefficients[64];
    forwardDct8x8(flat, coefficients);
    EXPECT_EQ(coefficients[0], 2040);
    for (int32_t i = 1; i < 64; ++i) EXPECT_EQ(coefficients[i], 0);

    std::mt19937 random(23);
    std::uniform_int_distribution<int> sample(-255, 255);
    for (int32_t trial = 0; trial < 500; ++trial) {
        int16_t samples[64];
        for (int16_t& s : samples) s = int16_t(sample(random));
        forwardDct8x8(samples, coefficients);
        for (int32_t i = 0; i < 64; ++i) {
            ASSERT_LE(std::abs(coefficients[i] - exactForward(samples, i / 8, i % 8)), 1.0) << trial << " " << i;
        }
    }
}

TEST(SparkTransformTest, QuantiserTables) {
    const SparkQuantTable* quant = acquireQuantTable();
    const SparkDequantTable* dequant = acquireDequantTable();
    ASSERT_TRUE(quant && dequant);
    EXPECT_EQ(acquireDequantTable(), dequant);  // shared
    releaseDequantTable();
    struct QuantCase {
        int32_t q, coefficient, level;
    };
    for (const QuantCase& c : {QuantCase{4, 11, 1}, {4, 9, 0}, {4, -17, -1}, {31, 2047, 32}, {1, -2048, -1024}}) {
        EXPECT_EQ(quant->level(c.q, c.coefficient), c.level) << c.q << " " << c.coefficient;
    }
    struct DequantCase {
        int32_t q, level, value;
    };
    for (const DequantCase& c : {DequantCase{5, 1, 15}, {4, -2, -19}, {31, 40, 2047}, {31, -1024, -2048}, {7, 0, 0}}) {
        EXPECT_EQ(dequant->reconstruct(c.q, c.level), c.value) << c.q << " " << c.level;
    }
    releaseQuantTable();
    releaseDequantTable();
    EXPECT_EQ(currentDequantTable(), nullptr);
}

TEST(SparkDeblockingTest, EdgeArithmetic) {
    struct Case {
        uint8_t in[4];
        int32_t strength;
        uint8_t out[4];
    };
    const Case cases[] = {
        {{10, 10, 30, 30}, 12, {13, 17, 23, 27}},
        {{10, 10, 30, 30}, 2, {10, 10, 30, 30}},   // the step is too large for the strength: an edge in the picture
        {{30, 30, 10, 10}, 12, {27, 23, 17, 13}},
        {{0, 250, 0, 250}, 12, {0, 250, 0, 250}},  // d = (0 - 1000 + 0 - 250) / 8 is far past the strength
        {{50, 50, 50, 50}, 12, {50, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        uint8_t p[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        deblockEdgePixels(p[0], p[1], p[2], p[3], c.strength);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.out[i]) << int(c.in[0]) << " " << c.strength << " " << i;
    }
    EXPECT_EQ(sparkDeblockingStrength(0), 0);
    EXPECT_EQ(sparkDeblockingStrength(8), 4);
    EXPECT_EQ(sparkDeblockingStrength(31), 12);
}

TEST(SparkDeblockingTest, QuantiserZeroLeavesItsEdgesAlone) {
    // Two macroblocks side by side with a step at the edge between them and inside the left one.
    constexpr int32_t kStride = 32;
    std::vector<uint8_t> luma(kStride * 16), u(16 * 8, 128), v(16 * 8, 128);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 32; ++x) luma[y * kStride + x] = uint8_t(x < 8 ? 10 : x < 16 ? 20 : 30);
    }
    const SparkPlanes planes{luma.data(), u.data(), v.data()};
    const std::vector<uint8_t> before = luma;
    const int32_t noFiltering[2] = {0, 0};
    deblockPicture(planes, planes, kStride, 16, 32, 16, noFiltering);
    EXPECT_EQ(luma, before);
    // The right macroblock's quantiser filters the edge between them; the left's inner edge stays.
    const int32_t rightOnly[2] = {0, 31};
    deblockPicture(planes, planes, kStride, 16, 32, 16, rightOnly);
    EXPECT_EQ(luma[7], 10);
    EXPECT_EQ(luma[8], 20);
    EXPECT_NE(luma[15], 20);
    EXPECT_NE(luma[16], 30);
}

}  // namespace
}  // namespace lumio
