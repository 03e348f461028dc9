/*
 * Checks the fixed-point helpers under the scalers by calling them directly, without a font, and
 * comparing exact integers. Matrices and scales are 16.16, unit vectors 2.14, and scaled font
 * units come out in 64ths of a pixel.
 */
#include <gtest/gtest.h>

#include "text/fonts/scaler/ScalerArithmetic.h"

namespace lumio::fonts {
namespace {

// The conversion chosen for a scale and its results on sample font-unit values.
TEST(ScalerArithmetic, ChooseScalePicksTheFunctionAndRoundsLikeIt) {
    struct Case {
        const char* label;
        int32_t scale;
        uint32_t unitsPerEm;
        ScaleFunction function;
        int32_t multiplier, divisor;
        int32_t input, output;
    };
    // At 12 ppem and 2048 units the ratio (12 << 16) * 64 over 2048 << 16 reduces by 2^17 to
    // 384/1024, a power of two below, hence a shift; 1000 units leave 384/500 and need a division.
    // The last ratio stays unreduced: 2048 units give 787.2, rounded to 787.
    const Case cases[] = {
        {"2048 units at 12 ppem shifts", 12 << 16, 2048, ScaleFunction::Shift, 384, 1024, 2048, 768},
        {"1000 units at 12 ppem divides", 12 << 16, 1000, ScaleFunction::Divide, 384, 500, -500, -384},
        {"rounds -0.768 to -1", 12 << 16, 1000, ScaleFunction::Divide, 384, 500, -1, -1},
        {"rounds half away from zero", 12 << 16, 1000, ScaleFunction::Divide, 384, 500, 125, 96},
        {"odd 16.16 scale multiplies", 806093, 2048, ScaleFunction::FixedMultiply, 806093 * 64, 2048 << 16, 2048,
         787},
    };
    for (const Case& c : cases) {
        ScaleRecord record;
        chooseScale(record, c.scale, int64_t{c.unitsPerEm} * 65536);
        EXPECT_EQ(record.function, c.function) << c.label;
        EXPECT_EQ(record.multiplier, c.multiplier) << c.label;
        EXPECT_EQ(record.divisor, c.divisor) << c.label;
        EXPECT_EQ(scaleValue(record, c.input), c.output) << c.label;
    }
}

TEST(ScalerArithmetic, NormalizeVectorGivesUnitVectorsIn2Dot14) {
    struct Case {
        int32_t dx, dy, x, y;
    };
    // 3, 4 has length 5, so x is 0.6 * 16384 = 9830 (0x2666). A zero vector yields the x axis, so
    // the result still has unit length. The largest inputs have squares far beyond 32 bits.
    const Case cases[] = {
        {3, 4, 0x2666, 0x3333}, {0, -5, 0, -0x4000},       {0, 0, 0x4000, 0},
        {1, 0, 0x4000, 0},      {-0x100000, 0, -0x4000, 0}, {0x40000000, 0x40000000, 0x2D41, 0x2D41},
    };
    for (const Case& c : cases) {
        const UnitVector v = normalizeVector(c.dx, c.dy);
        EXPECT_EQ(v.x, c.x) << c.dx << ", " << c.dy;
        EXPECT_EQ(v.y, c.y) << c.dx << ", " << c.dy;
    }
}

TEST(ScalerArithmetic, MatrixClassification) {
    constexpr int32_t one = 0x10000;
    const ScalerMatrix quarterTurn{0, one, 0, -one, 0, 0, 0, 0, one};
    // A quarter turn keeps the axes on the axes and does not count as rotated; matrixQuadrant
    // tells it from the identity.
    EXPECT_FALSE(isRotated(quarterTurn));
    EXPECT_EQ(matrixQuadrant(quarterTurn), 1);
    const ScalerMatrix identity{one, 0, 0, 0, one, 0, 0, 0, one};
    EXPECT_TRUE(isIdentity(identity));
    EXPECT_TRUE(isUniformPositive(identity));
    EXPECT_EQ(matrixQuadrant(identity), 0);
    const ScalerMatrix flipped{-one, 0, 0, 0, -one, 0, 0, 0, one};
    EXPECT_EQ(matrixQuadrant(flipped), 2);
    EXPECT_TRUE(hasUnitScales(flipped));
    EXPECT_FALSE(isAxisAlignedPositive(flipped));
    // 46341 is 0.7071 in 16.16, the sine and cosine of 45 degrees.
    const ScalerMatrix diagonal{46341, 46341, 0, -46341, 46341, 0, 0, 0, one};
    EXPECT_TRUE(isRotated(diagonal));
    EXPECT_TRUE(isNear45Degrees(diagonal));
    // The 300 does not fit the low byte and is held at 255; the flag bits sit above it.
    EXPECT_EQ(transformClassWord(diagonal, 300), 255 + 0x2000 + 0x1000 + 0x400);
}

TEST(ScalerArithmetic, IntegerPpemRoundsTheScales) {
    struct Case {
        int32_t pointSize;  // 16.16 at 72 dpi, so equal to the ppem
        int32_t ppem;
    };
    // 26214 is 0.4, so 12.4 goes down to 12, while exactly 12.5 goes up to 13.
    const Case cases[] = {{(12 << 16) + 26214, 12}, {(12 << 16) + 32768, 13}};
    for (const Case& c : cases) {
        ScalerMatrix m{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
        TransformScales scales;
        EXPECT_EQ(setupTransformation(scales, true, m, 2048, c.pointSize, 72, 72), c.ppem);
        // The scale follows the rounded ppem, not the size asked for.
        EXPECT_EQ(scales.xScale, c.ppem << 16);
        EXPECT_TRUE(scales.squareScaling);
    }
}

TEST(ScalerArithmetic, SmallHelpers) {
    EXPECT_EQ(log2Exact(1024), 10);
    // -1 marks values that are not powers of two, zero among them.
    EXPECT_EQ(log2Exact(1000), -1);
    EXPECT_EQ(log2Exact(0), -1);
    EXPECT_EQ(trailingZeros(0x50), 4);
    EXPECT_EQ(maxAbs(-7, 5), 7);
    // The quotient is in 2.14: 1/2 is 0.5 * 16384 = 8192, and -3/2 gives -24576.
    EXPECT_EQ(divide14To16(1, 2), 8192);
    EXPECT_EQ(divide14To16(-3, 2), -24576);
}

}  // namespace
}  // namespace lumio::fonts
