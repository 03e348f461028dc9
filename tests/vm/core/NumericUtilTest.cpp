/*
 * Pins the edge cases of the numeric helpers: powers, truncation, tests for special values,
 * rounding up to a power of two and a switch read from a bit word. Where the sign of zero or a NaN
 * matters, results go through same, because == would take -0 for +0 and never match NaN. The tests
 * share no state, so their order is free.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "vm/core/NumericUtil.h"

using vexcore::NumericUtil;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Tells +0 from -0 and takes NaN as equal to NaN.
bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (a != a && b != b); }

// Plain std::pow would fail this table: it gives 1 for (1, infinity) and +0 for (-infinity, -2),
// where NaN and -0 are expected.
TEST(NumericUtilTest, Pow) {
    struct Case {
        double x, y, expected;
    };
    // Two rows guard the integral exponents. 4294967297 is 2^32 + 1, which cut to 32 bits would be
    // 1 and give -2 instead of -infinity. For 2^-1074, 2^1074 overflows to infinity, so its
    // reciprocal would be 0 rather than the smallest subnormal.
    const Case cases[] = {
        {2, 10, 1024},
        {-8, 1.0 / 3, notANumber},
        {1, infinity, notANumber},
        {-1, -infinity, notANumber},
        {-infinity, -2, -0.0},  // 1 / x for every negative integral exponent
        {-infinity, -3, -0.0},
        {infinity, -3, 0.0},
        {-infinity, 3, -infinity},
        {-infinity, 2, infinity},
        {-infinity, 1.5, -infinity},
        {-infinity, 0.5, infinity},
        {infinity, -0.5, 0.0},
        {0, -0.5, infinity},
        {-0.0, -0.5, infinity},
        {0, 0.5, 0.0},
        {notANumber, 0, 1},
        {notANumber, -0.0, 1},
        {5, notANumber, notANumber},
        {notANumber, infinity, notANumber},
        {notANumber, 2, notANumber},
        {2, infinity, infinity},
        {0.5, infinity, 0.0},
        {2, -infinity, 0.0},
        {0.5, -infinity, infinity},
        {-2, 3, -8},
        {-2, 0.5, notANumber},
        {-2, 4294967297.0, -std::pow(2.0, 4294967297.0)},  // integral but past 32 bits
        {2, -1074, 4.9406564584124654e-324},             // underflow in the division: library pow
        {2, -2147483648.0, 0.0},                         // the exponent whose magnitude needs 33 bits
        {1, -2147483648.0, 1},
        {10, -2, 0.01},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(NumericUtil::pow(c.x, c.y), c.expected))
            << "pow(" << c.x << ", " << c.y << ") = " << NumericUtil::pow(c.x, c.y) << ", expected " << c.expected;
    }
}

TEST(NumericUtilTest, ToIntegerAndTests) {
    EXPECT_TRUE(same(NumericUtil::toInteger(notANumber), 0));
    EXPECT_TRUE(same(NumericUtil::toInteger(-infinity), -infinity));
    EXPECT_TRUE(same(NumericUtil::toInteger(-0.0), -0.0));
    // Truncation keeps the sign even when nothing else is left; a round trip through an integer
    // type would lose it.
    EXPECT_TRUE(same(NumericUtil::toInteger(-0.5), -0.0));
    EXPECT_TRUE(same(NumericUtil::toInteger(-1.9), -1));
    EXPECT_TRUE(same(NumericUtil::toInteger(2.9), 2));

    // The result carries the sign of the infinity, so it is not a plain yes or no.
    EXPECT_EQ(NumericUtil::isInfinite(infinity), 1);
    EXPECT_EQ(NumericUtil::isInfinite(-infinity), -1);
    EXPECT_EQ(NumericUtil::isInfinite(1e308), 0);
    EXPECT_EQ(NumericUtil::isInfinite(notANumber), 0);
    EXPECT_TRUE(NumericUtil::isNaN(-notANumber));
    EXPECT_FALSE(NumericUtil::isNaN(infinity));
    EXPECT_TRUE(NumericUtil::isNegZero(-0.0));
    EXPECT_FALSE(NumericUtil::isNegZero(0.0));
    // The sign bit alone does not make a negative zero: this value has it set too, but its
    // mantissa is not zero.
    EXPECT_FALSE(NumericUtil::isNegZero(-4.9406564584124654e-324));
}

// Inputs below 2, negative ones included, give 2, and exact powers stay as they are. The result is
// unsigned because 0x40000001 rounds up to 2^31, which int32_t cannot hold.
TEST(NumericUtilTest, RoundUpPowerOfTwo) {
    const std::pair<int32_t, uint32_t> cases[] = {{-5, 2},  {0, 2},    {1, 2},           {2, 2},
                                                  {3, 4},   {4, 4},    {5, 8},           {1000, 1024},
                                                  {1024, 1024}, {1025, 2048}, {0x40000001, 0x80000000u}, {INT32_MAX, 0x80000000u}};
    for (auto [value, expected] : cases) EXPECT_EQ(NumericUtil::roundUpPowerOfTwo(value), expected) << value;
}

TEST(NumericUtilTest, SwitchesFromTheCompatibilityWord) {
    // This word has every bit set except 0x10, so no other bit may turn the switch on.
    EXPECT_FALSE(vexcore::NumberConversionSwitches::fromCompatibilityWord(0xFFFFFFEFu).numberParseBounded);
    EXPECT_TRUE(vexcore::NumberConversionSwitches::fromCompatibilityWord(0x10).numberParseBounded);
}

}  // namespace
