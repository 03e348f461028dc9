/*
 * Pins the numeric helpers at awkward inputs: NaN, signed zero, halves and values outside the
 * 32-bit ranges. Rounding and clamping walk local case tables and stream the input into the
 * failure message.
 */
#include "base/numeric/NumericHelpers.h"
#include "vm/builtins/RandomState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace lumio {
namespace {

TEST(NumericHelpersTest, SpecialDoubles) {
    // NaN is unequal to itself, so its exact pattern has to be compared as bits.
    EXPECT_EQ(std::bit_cast<uint64_t>(makeNaN()), 0x7FFFFFFFFFFFFFFFu);
    EXPECT_TRUE(std::isnan(makeNaN()));
    EXPECT_EQ(makeInfinity(), HUGE_VAL);
    EXPECT_FALSE(doubleEquals(makeNaN(), makeNaN()));
    EXPECT_TRUE(doubleEquals(0.0, -0.0));
    EXPECT_TRUE(std::isnan(fmodOrNaN(5, 0)));
    EXPECT_TRUE(std::isnan(fmodOrNaN(5, -0.0)));
    EXPECT_EQ(fmodOrNaN(-7, 3), -1);
}

TEST(NumericHelpersTest, Rounding) {
    struct Case {
        double x, truncated, halfUp;
    };
    // Halves round toward positive infinity: -2.5 gives -2, yet 2.5 gives 3.
    const Case cases[] = {{-2.5, -2, -2}, {2.5, 2, 3}, {-0.4, -0.0, -0.0}, {1e300, 1e300, 1e300}, {-3.7, -3, -4}};
    for (const Case& c : cases) {
        EXPECT_EQ(truncateToward0(c.x), c.truncated) << c.x;
        EXPECT_EQ(roundHalfUp(c.x), c.halfUp) << c.x;
    }
    // EXPECT_EQ takes 0.0 and -0.0 as equal, so a lost sign would pass the table.
    EXPECT_TRUE(std::signbit(truncateToward0(-0.4)));
}

TEST(NumericHelpersTest, ClampsSayWhetherTheValueWasTooBig) {
    struct Case {
        int64_t value;
        int32_t signed32;
        bool signedOver;
        uint32_t unsigned32;
        bool unsignedOver;
    };
    // Negative values become 0 without being reported, even by the signed clamp; 2^31 is too big
    // for int32_t but fits uint32_t.
    const Case cases[] = {
        {-5, 0, false, 0, false},
        {int64_t{1} << 33, INT32_MAX, true, UINT32_MAX, true},
        {int64_t{1} << 31, INT32_MAX, true, uint32_t{1} << 31, false},
        {INT32_MAX, INT32_MAX, false, INT32_MAX, false},
        {INT64_MIN, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        // Starting at 1 proves that an expected 0 was really written.
        int32_t s = 1;
        uint32_t u = 1;
        EXPECT_EQ(clampToInt32(c.value, &s), c.signedOver) << c.value;
        EXPECT_EQ(s, c.signed32) << c.value;
        EXPECT_EQ(clampToUInt32(c.value, &u), c.unsignedOver) << c.value;
        EXPECT_EQ(u, c.unsigned32) << c.value;
    }
}

TEST(NumericHelpersTest, IntegerNoise) {
    EXPECT_EQ(vexcore::integerNoise(0), 1235843709);
    EXPECT_EQ(vexcore::integerNoise(1), -288242957);
}

}  // namespace
}  // namespace lumio
