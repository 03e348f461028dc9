#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/geom/Angles.h"
#include "base/geom/FixedMath.h"
#include "base/geom/SaturatingConversion.h"
#include "base/geom/SaturatingSum.h"

namespace lumio {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FixedMulRoundTest, RoundsEachProductHalfTowardPlusInfinity) {
    struct Case {
        int32_t x, y, expected;
    };
    const Case cases[] = {
        {0x8000, 1, 1},             // 0.5 rounds up
        {0x8000, -1, 0},            // -0.5 rounds toward plus infinity
        {0x10000, 12345, 12345},    // 1.0 times a value
        {0x18000, 3, 5},            // 4.5 rounds up
        {-0x18000, 3, -4},          // -4.5 rounds up too
        {0x10000, kIntMin, kIntMin},
        {0x7fffffff, 0x7fffffff, -0x10000},  // the low 32 bits of the shifted 64-bit product
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedMulRound(c.x, c.y), c.expected) << c.x << " * " << c.y;
    }
}

TEST(SaturatingAddTest, SumsBeyondTheRangeStopAtItsLimits) {
    const struct {
        int32_t x, y, expected;
    } cases[] = {
        {kIntMax - 1, 1, kIntMax}, {kIntMax, 65535, kIntMax},         {kIntMin + 5, -6, kIntMin},
        {kIntMin, kIntMax, -1},    {1073741823, 1073741825, kIntMax}, {-20, 7, -13},
    };
    for (const auto& c : cases) EXPECT_EQ(saturatingAdd(c.x, c.y), c.expected) << c.x << " + " << c.y;
}

TEST(FixedDivTest, WorkedValuesAndSaturation) {
    struct Case {
        int32_t n, d, expected;
    };
    const Case cases[] = {
        {3, 2, 0x18000},                 // q = 196608: 1.5
        {1, 3, 0x5555},                  // q = 43690 is even: 0x5555
        {2, 3, 0xaaab},                  // q = 87381 is odd: one unit up
        {-2, 3, -0xaaac},                // q = -87381: h = -43691 by the shift, one unit further down
        {1, 0x20000, 1},                 // q = 1: 0.5 units round away from zero
        {0x8000, 1, kIntMax},            // a quotient of 32768.0 saturates
        {0x7fffffff, 1, kIntMax},
        {-0x8000, 1, kIntMin},           // -32768.0 is the smallest value
        {kIntMin, 1, kIntMin},
        {0, 7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedDiv(c.n, c.d), c.expected) << c.n << " / " << c.d;
    }
}

TEST(FixedDivTest, NegativeOddQuotientRoundsFurtherFromZero) {
    // q = -3 (n·2^17 / d): half is -2 by the arithmetic shift, and the odd bit makes it -3.
    // q = -3: h = -2 by the arithmetic shift, then the odd bit gives -3 (not -2, q/2 rounded).
    EXPECT_EQ(fixedDiv(-3, 1 << 17), -3);
    EXPECT_EQ(fixedDiv(3, 1 << 17), 2);
}

TEST(SaturatingConversionTest, NaNGivesZeroAndOutOfRangeGivesTheLimits) {
    struct Case {
        double value;
        int32_t rounded, truncated;
    };
    const Case cases[] = {
        {1e10, kIntMax, kIntMax},
        {-1e10, kIntMin, kIntMin},
        {kInfinity, kIntMax, kIntMax},
        {-kInfinity, kIntMin, kIntMin},
        {kNaN, 0, 0},
        {2147483647.0, kIntMax, kIntMax},
        {2147483647.6, kIntMax, kIntMax},
        {-2147483648.0, kIntMin, kIntMin},
        {-2147483648.9, kIntMin, kIntMin},
        {0.5, 0, 0},     // ties go to even
        {1.5, 2, 1},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.7, -3, -2},
        {123.25, 123, 123},
        {2147483646.5, 2147483646, 2147483646},  // ties to even next to the limits
        {-2147483647.5, kIntMin, -2147483647},
        {1048576.5, 1048576, 1048576},
        {-1048577.5, -1048578, -1048577},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saturatingRound(c.value), c.rounded) << c.value;
        EXPECT_EQ(saturatingTruncate(c.value), c.truncated) << c.value;
        const float asFloat = static_cast<float>(c.value);
        if (static_cast<double>(asFloat) == c.value || std::isnan(c.value)) {
            EXPECT_EQ(saturatingRound(asFloat), c.rounded) << c.value;
        }
    }
}

TEST(FloatToFixedTest, SaturatesAndRoundsToEven) {
    EXPECT_EQ(floatToFixed(1.0f), 0x10000);
    EXPECT_EQ(floatToFixed(-0.5f), -0x8000);
    EXPECT_EQ(floatToFixed(1e10f), kIntMax);
    EXPECT_EQ(floatToFixed(-1e10f), kIntMin);
    EXPECT_EQ(floatToFixed(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(floatToFixed(std::numeric_limits<float>::infinity()), kIntMax);
    EXPECT_EQ(floatToFixed(1.5f / 65536.0f), 2);  // 1.5 units: to even
    EXPECT_EQ(floatToFixed(2.5f / 65536.0f), 2);
}

constexpr int32_t degrees(double d) { return static_cast<int32_t>(d * 65536.0); }

TEST(FixedTrigTest, SineAndCosineFollowTheCircle) {
    // Exact at the quarter turns; within two units of 16.16 elsewhere; reduced modulo 360.
    for (double angle : {0.0, 30.0, 45.0, 60.0, 90.0, 135.0, 180.0, 200.5, 270.0, 359.9, -30.0, -90.0, 450.0,
                         720.0 + 60.0, -1000.25}) {
        const double radians = angle * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(fixedSinDeg(degrees(angle)), std::sin(radians) * 65536.0, 2.0) << angle;
        EXPECT_NEAR(fixedCosDeg(degrees(angle)), std::cos(radians) * 65536.0, 2.0) << angle;
    }
    EXPECT_EQ(fixedSinDeg(degrees(90)), 0x10000);
    EXPECT_EQ(fixedSinDeg(degrees(-90)), -0x10000);
    EXPECT_EQ(fixedCosDeg(degrees(180)), -0x10000);
    EXPECT_EQ(fixedSinDeg(0), 0);
    EXPECT_EQ(fixedCosDeg(0), 0x10000);
}

TEST(FixedTrigTest, FractionBitsScaleInputAndOutput) {
    EXPECT_EQ(fixedSinDeg(90, 0, 16), 0x10000);       // whole degrees in
    EXPECT_EQ(fixedSinDeg(90 << 16, 16, 8), 0x100);   // 8 fraction bits out
    EXPECT_EQ(fixedAtan2Deg(1, 0, 16, 0), 90);
}

TEST(FixedTrigTest, ArcTangentCoversEveryOctant) {
    struct Case {
        int32_t y, x;
        double expectedDegrees;
    };
    const Case cases[] = {
        {0, 0, 0.0},        {0, 5, 0.0},       {5, 0, 90.0},     {-5, 0, -90.0},    {0, -5, 180.0},
        {10, 10, 45.0},     {-10, 10, -45.0},  {10, -10, 135.0}, {-10, -10, -135.0}, {1, 2, 26.565051},
        {2, 1, 63.434949},  {-3, -7, -156.801409},              {kIntMax, 1, 90.0}, {kIntMin, kIntMin, -135.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(fixedAtan2Deg(c.y, c.x), c.expectedDegrees * 65536.0, 2.0) << c.y << ", " << c.x;
    }
}

// The whole circle at every 1/64 degree, and arc tangents of pseudo-random points of every size,
// against libm: within two units of 16.16 everywhere (the table steps are far finer than a degree).
TEST(FixedTrigTest, DenseSweepStaysWithinTwoUnitsOfLibm) {
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    for (int32_t angle = -(360 << 16); angle <= (360 << 16); angle += 1 << 10) {
        const double radians = angle / 65536.0 * kRadiansPerDegree;
        ASSERT_NEAR(fixedSinDeg(angle), std::sin(radians) * 65536.0, 2.0) << angle;
        ASSERT_NEAR(fixedCosDeg(angle), std::cos(radians) * 65536.0, 2.0) << angle;
    }
    uint32_t state = 12345;
    const auto nextCoordinate = [&state] {
        state = state * 1103515245u + 12345u;
        const int shift = static_cast<int>(state >> 27);  // sizes from 1 to 2^31
        return static_cast<int32_t>(static_cast<int32_t>(state) >> shift);
    };
    for (int i = 0; i < 20000; ++i) {
        const int32_t y = nextCoordinate(), x = nextCoordinate();
        if (x == 0 && y == 0) continue;
        const double expected = std::atan2(static_cast<double>(y), static_cast<double>(x)) / kRadiansPerDegree;
        ASSERT_NEAR(fixedAtan2Deg(y, x), expected * 65536.0, 2.0) << y << ", " << x;
    }
}

TEST(DegreesToRadiansTest, ReducesModulo360First) {
    EXPECT_DOUBLE_EQ(degreesToRadians(180.0), 3.141592653589793);
    EXPECT_DOUBLE_EQ(degreesToRadians(540.0), 3.141592653589793);
    EXPECT_DOUBLE_EQ(degreesToRadians(-90.0), -3.141592653589793 / 2);
}

}  // namespace
}  // namespace lumio
