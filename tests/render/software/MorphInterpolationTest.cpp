// Morph interpolation of rectangles, matrices, 16-bit values and colours.
#include <gtest/gtest.h>

#include "render/software/MorphInterpolation.h"

namespace lumio {
namespace {

// Selects the floating-point form in lerpMatrix, where a null query selects fixed point.
struct ModernContent : ContentVersionQuery {
    [[nodiscard]] bool isLmv8OrLater() const override { return true; }
};

// Half is added before the shift by 16, so ties go up for either sign: 0 to 3 at one half is
// (98304 + 32768) >> 16 = 2.
TEST(MorphInterpolationTest, IntegerBlendsRoundHalfUpWithArithmeticShift) {
    struct Case {
        int32_t a, b, ratio, expected;
    };
    const Case cases[] = {
        {0, 3, 0x8000, 2},          // 1.5 rounds up
        {0, -3, 0x8000, -1},        // -1.5 rounds toward +inf
        {17, 99, 0x10000, 99},      // the end exactly
        {17, 99, 0, 17},            // the start exactly
        {-2000000000, 2000000000, 0x8000, 0},  // the difference needs 64 bits
        {10, 20, 0x18000, 25},      // extrapolates beyond the end
    };
    for (const Case& c : cases) {
        // The same pair fills all four elements, so the first and last results stand for the whole
        // rectangle.
        const int32_t a[4] = {c.a, c.a, c.a, c.a}, b[4] = {c.b, c.b, c.b, c.b};
        int32_t out[4];
        lerpRect(a, b, c.ratio, out);
        EXPECT_EQ(out[0], c.expected) << c.a << " to " << c.b << " at " << c.ratio;
        EXPECT_EQ(out[3], c.expected);
    }
}

TEST(MorphInterpolationTest, ShortsWrapAndColoursClampTheRatio) {
    const uint16_t a[4] = {10, 0, 65535, 100}, b[4] = {0, 65535, 0, 300};
    uint16_t shorts[4];
    // The values are unsigned: half way between 0 and 65535 is 32768 from either end, as 32767.5
    // rounds up.
    lerpShorts(a, b, 0x8000, shorts);
    EXPECT_EQ(shorts[0], 5);
    EXPECT_EQ(shorts[1], 32768);
    EXPECT_EQ(shorts[2], 32768);
    EXPECT_EQ(shorts[3], 200);

    struct Case {
        int32_t ratio;
        uint8_t expected;
    };
    const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 255};
    // A colour ratio is held between 0 and 0x10000, so -5 gives the start and 0x7fffffff the end,
    // with no extrapolation as in lerpRect.
    for (const Case& c : {Case{0x8000, 128}, Case{-5, 0}, Case{0x10000, 255}, Case{0x7fffffff, 255}, Case{1, 0}}) {
        uint8_t out[4];
        lerpColor(black, white, c.ratio, out);
        EXPECT_EQ(out[2], c.expected) << c.ratio;
    }
}

TEST(MorphInterpolationTest, MatricesBlendInTheContentsForm) {
    MATRIX start, end, out;
    start.fixed = {0x10000, 0, 0, 0x20000};
    start.tx = 0;
    end.setScaleFloat(3.0f, 4.0f);
    end.tx = 3;
    ModernContent modern;
    lerpMatrix(start, end, 0x8000, out, &modern);
    // Both inputs now have the form of the result, so the call has changed the caller's start
    // matrix from fixed to floating point.
    EXPECT_TRUE(start.isFloat());
    EXPECT_TRUE(end.isFloat());
    EXPECT_TRUE(out.isFloat());
    EXPECT_FLOAT_EQ(out.real.a, 2.0f);
    EXPECT_FLOAT_EQ(out.real.d, 3.0f);
    EXPECT_EQ(out.tx, 2);

    MATRIX oldStart, oldEnd, oldOut;
    oldStart.fixed = {0x10000, 0, 0, 0x10000};
    oldEnd.setScaleFloat(2.0f, 0.5f);
    // With a ratio of one quarter, d falls from 0x10000 towards 0x8000 by 0x2000, to 0xe000.
    lerpMatrix(oldStart, oldEnd, 0x4000, oldOut, nullptr);
    EXPECT_FALSE(oldEnd.isFloat());
    EXPECT_FALSE(oldOut.isFloat());
    EXPECT_EQ(oldOut.fixed.a, 0x14000);
    EXPECT_EQ(oldOut.fixed.d, 0xe000);
}

}  // namespace
}  // namespace lumio
