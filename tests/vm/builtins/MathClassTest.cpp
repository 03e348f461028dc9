/*
 * Runs the script-level minimum and maximum on a test core. The variadic forms take two numbers
 * and then an array of further atoms with its count, which they convert and fold in order until a
 * NaN settles the result. The pair forms take just two numbers and also depend on the
 * compatibility record of the core.
 */
#include "tests/support/NumberConstants.h"
#include "vm/builtins/MathClass.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/builtins/TestNumbers.h"

namespace vexcore::testing {
namespace {

using lumio::testing::kNaN;

using MathClassTest = CoreTest;

// Plain equality would take the two zeros as equal and NaN as different from itself, so results
// are compared through a predicate.
#define EXPECT_SAME(actual, expected) EXPECT_PRED2(sameNumber, actual, expected)

TEST_F(MathClassTest, MinAndMaxWithoutArgumentsGiveTheInfinities) {
    // The script defaults of x and y are the infinities.
    EXPECT_SAME(MathClass::min(core(), kInf, kInf, nullptr, 0), kInf);
    EXPECT_SAME(MathClass::max(core(), -kInf, -kInf, nullptr, 0), -kInf);
}

TEST_F(MathClassTest, NegativeZeroIsBelowPositiveZero) {
    EXPECT_SAME(MathClass::min(core(), 0.0, -0.0, nullptr, 0), -0.0);
    EXPECT_SAME(MathClass::min(core(), -0.0, 0.0, nullptr, 0), -0.0);
    EXPECT_SAME(MathClass::max(core(), 0.0, -0.0, nullptr, 0), 0.0);
    EXPECT_SAME(MathClass::max(core(), -0.0, 0.0, nullptr, 0), 0.0);
    // The negative zero is boxed as a double because an integer cannot carry the sign of a zero.
    Atom zeros[] = {num(0.0), boxed(-0.0)};
    EXPECT_SAME(MathClass::min(core(), 0.0, 0.0, zeros, 2), -0.0);
    Atom negativeZero[] = {boxed(-0.0)};
    EXPECT_SAME(MathClass::max(core(), -0.0, -0.0, negativeZero, 1), -0.0);
}

TEST_F(MathClassTest, FurtherArgumentsAreConvertedUntilANaN) {
    Atom values[] = {str("-7"), integerAtom(3), str("12.5")};
    EXPECT_SAME(MathClass::min(core(), 1, 2, values, 3), -7.0);
    EXPECT_SAME(MathClass::max(core(), 1, 2, values, 3), 12.5);

    // The fake object's default value would be 100; a NaN before it ends the scan first.
    FakeObject big;
    // The object's value works as a marker: 100 appears in the maximum only if the scan got as far
    // as converting it.
    big.defaultValue = integerAtom(100);
    Atom stopped[] = {str("not a number"), atomOf(big)};
    EXPECT_SAME(MathClass::max(core(), 1, 2, stopped, 2), kNaN);
    Atom reached[] = {str("3"), atomOf(big)};
    EXPECT_SAME(MathClass::max(core(), 1, 2, reached, 2), 100.0);
    // A NaN among the two fixed numbers has the same effect as one in the array: neither "3" nor
    // 100 replaces it.
    EXPECT_SAME(MathClass::min(core(), kNaN, 2, reached, 2), kNaN);
}

// With the switch on, the order of the zeros makes no difference: the minimum is -0 and the
// maximum +0 both ways.
TEST_F(MathClassTest, PairFormsLetTheFirstZeroWinUnderTheDefaultRecord) {
    // The core's default record has every switch on, the zero-tie switch among them.
    EXPECT_SAME(MathClass::minPair(core(), -0.0, 0.0), -0.0);
    EXPECT_SAME(MathClass::minPair(core(), 0.0, -0.0), -0.0);
    EXPECT_SAME(MathClass::maxPair(core(), 0.0, -0.0), 0.0);
    EXPECT_SAME(MathClass::maxPair(core(), -0.0, 0.0), 0.0);
    EXPECT_SAME(MathClass::minPair(core(), 1, kNaN), kNaN);
    EXPECT_SAME(MathClass::maxPair(core(), 3, 2), 3.0);
}

}  // namespace
}  // namespace vexcore::testing
