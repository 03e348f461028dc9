/*
 * Checks numbers converted to the VM's own String objects rather than to plain text buffers.
 * Results pass through textOf, which turns a null pointer into a marker text, so refused
 * conversions are compared in the same way as successful ones. The last checks look at the object
 * itself: its identity and its 8-bit storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using testing::StringTest;

std::string textOf(const String* string) { return string == nullptr ? "<null>" : std::string(string->latin1View()); }

TEST_F(StringTest, NumberConversionsAsStrings) {
    EXPECT_EQ(textOf(NumericUtil::doubleToString(core(), DoubleToTextMode::shortest, 15, 0.1)), "0.1");
    EXPECT_EQ(textOf(NumericUtil::doubleToString(core(), DoubleToTextMode::shortest, 15, -0.0)), "0");
    EXPECT_EQ(textOf(NumericUtil::doubleToString(core(), DoubleToTextMode::shortest, 15, NAN)), "NaN");
    // 2.5 lies exactly halfway and rounds away from zero to 3; rounding to even would give 2.
    EXPECT_EQ(textOf(NumericUtil::doubleToString(core(), DoubleToTextMode::fixed, 0, 2.5)), "3");
    EXPECT_EQ(textOf(NumericUtil::doubleToString(core(), DoubleToTextMode::fixed, 2, 1e-7)), "0.00");
    EXPECT_EQ(textOf(NumericUtil::doubleToRadixString(core(), 16, 255)), "ff");
    EXPECT_EQ(textOf(NumericUtil::doubleToRadixString(core(), 37, 255)), "<null>");
    EXPECT_EQ(textOf(NumericUtil::intToString(core(), -1, false)), "-1");
    // The flag reads the same 32 bits as unsigned, so -1 becomes 2^32 - 1.
    EXPECT_EQ(textOf(NumericUtil::intToString(core(), -1, true)), "4294967295");
    EXPECT_EQ(textOf(NumericUtil::int64ToString(core(), -255, 16, false)), "-ff");
    EXPECT_EQ(textOf(NumericUtil::int64ToString(core(), 5, 1, false)), "<null>");

    // One-digit results are the shared strings.
    EXPECT_EQ(NumericUtil::intToString(core(), 7, false), core()->oneUnitString('7'));
    EXPECT_TRUE(NumericUtil::doubleToString(core(), DoubleToTextMode::shortest, 15, 12.5)->is8Bit());
}

}  // namespace
}  // namespace vexcore
