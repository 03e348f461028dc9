/*
 * Checks how numbers become text: in a given radix, and in the fixed, exponential and precision
 * modes with a digit count. The radix conversion reports a refusal through an empty optional,
 * while the digit count has its own validity check, separate from the conversion. Each test walks
 * a table of cases and prints the failing row's values.
 */
#include "tests/support/NumberConstants.h"
#include "vm/builtins/NumberClass.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/builtins/TestNumbers.h"

namespace vexcore::testing {
namespace {

using lumio::testing::kNaN;

using NumberClassTest = CoreTest;

TEST_F(NumberClassTest, RadixOutsideTheRangeIsRefusedOnlyForFiniteValues) {
    struct Case {
        double value;
        int32_t radix;
        const char* expected;  // null: refused
    };
    // The accepted radixes run from 2 to 36, and 5 is refused just outside at 1 and 37. NaN and
    // the infinities give their names before the radix matters. A negative value is a minus sign
    // and the digits of its magnitude, so -255 in radix 2 is "-11111111".
    const Case cases[] = {
        {kNaN, 1, "NaN"},     {kInf, 37, "Infinity"}, {-kInf, 0, "-Infinity"}, {5, 1, nullptr},
        {5, 37, nullptr},     {255, 16, "ff"},        {-255, 2, "-11111111"}, {35, 36, "z"},
        {1.5, 10, "1.5"},     {0.1, 10, "0.1"},       {1e21, 10, "1e+21"},    {123, 10, "123"},
    };
    for (const Case& c : cases) {
        const std::optional<String*> result = NumberClass::numberToString(core(), c.value, c.radix);
        if (c.expected == nullptr) {
            EXPECT_FALSE(result.has_value()) << c.value << " radix " << c.radix;
        } else {
            // The optional must hold a value before it is dereferenced below, so a wrong refusal
            // ends the test here.
            ASSERT_TRUE(result.has_value()) << c.value << " radix " << c.radix;
            EXPECT_EQ(text(*result), c.expected) << c.value << " radix " << c.radix;
        }
    }
}

TEST_F(NumberClassTest, DigitCountLimitsDependOnTheMode) {
    struct Case {
        int32_t count;
        int32_t mode;
        bool valid;
    };
    // The fixed mode takes 0 to 20 digits and the precision mode 1 to 21, since a number cannot be
    // shown with no significant digits. The lowest 32-bit value is written as a subtraction
    // because 2147483648 does not fit in an int before the minus sign applies.
    const Case cases[] = {
        {-1, NumberClass::kFixedMode, false},      {0, NumberClass::kFixedMode, true},
        {20, NumberClass::kFixedMode, true},       {21, NumberClass::kFixedMode, false},
        {-1, NumberClass::kExponentialMode, false}, {20, NumberClass::kExponentialMode, true},
        {0, NumberClass::kPrecisionMode, false},   {1, NumberClass::kPrecisionMode, true},
        {21, NumberClass::kPrecisionMode, true},   {22, NumberClass::kPrecisionMode, false},
        {-2147483647 - 1, NumberClass::kPrecisionMode, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberClass::isValidDigitCount(c.count, c.mode), c.valid) << c.count << " in mode " << c.mode;
    }
}

TEST_F(NumberClassTest, ConvertFormatsEachMode) {
    struct Case {
        double value;
        int32_t count;
        int32_t mode;
        const char* expected;
    };
    // The count means digits after the point in the fixed and exponential modes, but significant
    // digits in the precision mode. The double for 1.005 lies slightly below it, so two digits
    // give "1.00" and not "1.01". At precision 1, 123.456 has more integer digits than the count
    // allows and switches to "1e+2". NaN and the infinities ignore the count.
    const Case cases[] = {
        {1.5, 0, NumberClass::kFixedMode, "2"},
        {1.005, 2, NumberClass::kFixedMode, "1.00"},
        {123.456, 20, NumberClass::kFixedMode, "123.45600000000000306954"},
        {1e21, 2, NumberClass::kFixedMode, "1000000000000000000000.00"},
        {123.456, 1, NumberClass::kPrecisionMode, "1e+2"},
        {123.456, 21, NumberClass::kPrecisionMode, "123.456000000000003070"},
        {0.000001234, 2, NumberClass::kPrecisionMode, "0.0000012"},
        {123.456, 0, NumberClass::kExponentialMode, "1e+2"},
        {1.5, 2, NumberClass::kExponentialMode, "1.50"},
        {kNaN, 3, NumberClass::kFixedMode, "NaN"},
        {-kInf, 3, NumberClass::kPrecisionMode, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(NumberClass::convert(core(), c.value, c.count, c.mode)), c.expected)
            << c.value << " count " << c.count << " mode " << c.mode;
    }
}

// This is 2 to the power -1074, far below the smallest normal double that the C++ numeric limits
// call min. The literal is read as the nearest double, so exact equality is right.
TEST_F(NumberClassTest, MinValueIsTheSmallestSubnormal) {
    EXPECT_EQ(NumberClass::minValue(), 4.9406564584124654e-324);
}

}  // namespace
}  // namespace vexcore::testing
