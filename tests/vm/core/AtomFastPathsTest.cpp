/*
 * Runs the fast atom operations (arithmetic, negation, 32-bit integer work, comparison, switch
 * index) on small tables of operands with hand-worked results. Each table row holds its operands
 * or an already computed result beside the expected value, and a loop checks the rows one by one.
 * Operands are int atoms or boxed doubles, so a row can mix both forms. The arithmetic loop picks
 * its function from the row's op, then reads the result through one helper that yields both the
 * number and its form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/support/NumberConstants.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/AtomFastPaths.h"

namespace vexcore {
namespace {

using testing::CoreTest;
using testing::sameNumber;

using lumio::testing::kNaN;

// The additions below stay on the fast paths (no int overflow, no string or object operand), so the
// method environment of the general add is never reached.
constexpr MethodEnv* kNoEnvironment = nullptr;

// The number an atom holds and whether it is an int atom. Cases that expect an int atom say so;
// the others accept either form (a whole double result may be stored as an int atom).
struct NumberResult {
    double value;
    bool integer;
};

// The atom must be numeric, which the arithmetic loop asserts before calling this.
NumberResult numberOf(Atom atom) { return {numericAtomValue(atom), isIntegerAtom(atom)}; }

TEST_F(CoreTest, FastArithmeticKeepsIntsWhileExactAndFollowsDoubleRules) {
    enum class Op { kAdd, kSubtract, kMultiply };
    // The last int product is 2^40 * 2^40 = 2^80, too big even for 64 bits, so the overflow must
    // be noticed before a wrapped product is used. A power of two is exact as a double, so the
    // expected value carries no rounding.
    const struct {
        Op op;
        Atom lhs;
        Atom rhs;
        double expected;
        bool integer;
    } cases[] = {
        {Op::kAdd, integerAtom(2), integerAtom(3), 5, true},
        {Op::kAdd, integerAtom(1), boxed(0.5), 1.5, false},
        {Op::kAdd, boxed(kNaN), integerAtom(1), kNaN, false},
        {Op::kSubtract, integerAtom(2), integerAtom(5), -3, true},
        {Op::kSubtract, integerAtom(kAtomIntegerMin), integerAtom(1), static_cast<double>(kAtomIntegerMin) - 1, false},
        {Op::kSubtract, boxed(0.5), boxed(0.25), 0.25, false},
        {Op::kMultiply, integerAtom(-4), integerAtom(5), -20, true},
        // A zero product with a negative factor is -0, which no int atom holds.
        {Op::kMultiply, integerAtom(0), integerAtom(-5), -0.0, false},
        {Op::kMultiply, integerAtom(-5), integerAtom(0), -0.0, false},
        {Op::kMultiply, integerAtom(int64_t{1} << 40), integerAtom(int64_t{1} << 40), std::ldexp(1.0, 80), false},
        {Op::kMultiply, boxed(1.5), integerAtom(2), 3, false},
    };
    for (const auto& c : cases) {
        Atom result = kUndefinedAtom;
        switch (c.op) {
            case Op::kAdd: result = addAtoms(kNoEnvironment, core(), c.lhs, c.rhs); break;
            case Op::kSubtract: result = subtractAtoms(core(), c.lhs, c.rhs); break;
            case Op::kMultiply: result = multiplyAtoms(core(), c.lhs, c.rhs); break;
        }
        // A failure here leaves the test at once, so no value is read out of an atom that holds no
        // number.
        ASSERT_TRUE(isNumericAtom(result)) << static_cast<int>(c.op) << " " << c.expected;
        const NumberResult got = numberOf(result);
        // Plain == will not do: NaN differs from itself, so its row would fail, and +0 equals -0,
        // so the two zero products would pass with the wrong sign.
        EXPECT_TRUE(sameNumber(got.value, c.expected)) << static_cast<int>(c.op) << ": " << got.value << " for " << c.expected;
        if (c.integer) {
            EXPECT_TRUE(got.integer) << c.expected;
        }
    }
}

TEST_F(CoreTest, FastNegationGivesNegativeZeroForZero) {
    EXPECT_EQ(negateAtom(core(), integerAtom(7)), integerAtom(-7));
    // Zero has to leave the int form here, and == would not notice a lost sign.
    EXPECT_TRUE(sameNumber(numericAtomValue(negateAtom(core(), integerAtom(0))), -0.0));
    // The int negation wraps in 32 bits instead.
    EXPECT_EQ(negateInt32(core(), integerAtom(INT32_MIN)), integerAtom(INT32_MIN));
    // Two's complement has a single zero, so the int form stays an int atom where negateAtom gives
    // -0.
    EXPECT_EQ(negateInt32(core(), integerAtom(0)), integerAtom(0));
}

TEST_F(CoreTest, FastInt32OperationsWrapAndMaskShiftCounts) {
    const struct {
        const char* what;
        // Computed while the table is being built, so all the operations have run before the first
        // check.
        Atom result;
        // Wider than 32 bits because -1 shifted right unsigned by 0 gives 4294967295, which no
        // int32 holds.
        int64_t expected;
    } cases[] = {
        {"int32 increment wraps", incrementInt32(core(), integerAtom(INT32_MAX), 1), INT32_MIN},
        {"int32 decrement wraps", incrementInt32(core(), integerAtom(INT32_MIN), -1), INT32_MAX},
        {"increment of a value past 32 bits takes its low bits", incrementInt32(core(), integerAtom(int64_t{1} << 32), 1), 1},
        {"bit not", bitNotAtom(core(), integerAtom(0)), -1},
        {"shift count masked to 5 bits", shiftLeftAtoms(core(), integerAtom(1), integerAtom(33)), 2},
        {"left shift into the sign bit", shiftLeftAtoms(core(), integerAtom(1), integerAtom(31)), INT32_MIN},
        {"signed right shift keeps the sign", shiftRightAtoms(core(), integerAtom(-8), integerAtom(1)), -4},
        {"unsigned right shift of a negative", unsignedShiftRightAtoms(core(), integerAtom(-1), integerAtom(0)), UINT32_MAX},
        {"and", bitwiseAtoms(core(), BitwiseOp::kAnd, integerAtom(12), integerAtom(10)), 8},
        {"or", bitwiseAtoms(core(), BitwiseOp::kOr, integerAtom(12), integerAtom(10)), 14},
        {"xor", bitwiseAtoms(core(), BitwiseOp::kXor, integerAtom(12), integerAtom(10)), 6},
        {"bitwise of a double truncates", bitwiseAtoms(core(), BitwiseOp::kOr, boxed(-1.5), integerAtom(0)), -1},
        {"int add wraps", int32ArithmeticAtoms(core(), Int32ArithmeticOp::kAdd, integerAtom(INT32_MAX), integerAtom(1)), INT32_MIN},
        {"int subtract", int32ArithmeticAtoms(core(), Int32ArithmeticOp::kSubtract, integerAtom(3), integerAtom(5)), -2},
        {"int multiply wraps", int32ArithmeticAtoms(core(), Int32ArithmeticOp::kMultiply, integerAtom(65536), integerAtom(65536)), 0},
        {"sign extend bit", signExtendAtom(core(), SignExtendWidth::kBit1, integerAtom(3)), -1},
        {"sign extend byte", signExtendAtom(core(), SignExtendWidth::kByte, integerAtom(0x180)), -128},
        {"sign extend short", signExtendAtom(core(), SignExtendWidth::kShort, integerAtom(0x17FFF)), 32767},
    };
    // Some rows worked out: a shift by 33 uses 33 & 31 = 1, so 1 becomes 2; 65536 * 65536 = 2^32,
    // whose low 32 bits are 0. Sign extension looks at the low bits alone: 0x180 keeps 0x80, which
    // is -128, while 0x17FFF keeps 0x7FFF, whose top bit is clear, so it stays 32767.
    for (const auto& c : cases) {
        ASSERT_TRUE(isIntegerAtom(c.result)) << c.what;
        EXPECT_EQ(atomIntegerValue(c.result), c.expected) << c.what;
    }
}

TEST_F(CoreTest, FastComparisonsAgreeWithTheGeneralRules) {
    const struct {
        Atom lhs;
        Atom rhs;
        // An atom and not a bool, since there are three answers: with a NaN on either side the
        // order is undefined, which a caller can tell apart from false.
        Atom less;
        // Serves both == and ===, which cannot differ here because both operands are numbers in
        // each row.
        bool equal;
    } cases[] = {
        {integerAtom(-3), integerAtom(2), kTrueAtom, false},
        {integerAtom(2), integerAtom(-3), kFalseAtom, false},
        {integerAtom(4), integerAtom(4), kFalseAtom, true},
        {boxed(0.5), boxed(0.25), kFalseAtom, false},
        {boxed(-0.0), boxed(0.0), kFalseAtom, true},
        {boxed(kNaN), boxed(kNaN), kUndefinedAtom, false},
        {boxed(kNaN), integerAtom(1), kUndefinedAtom, false},
        {integerAtom(1), boxed(1.0), kFalseAtom, true},
        {integerAtom(1), boxed(1.5), kTrueAtom, false},
    };
    for (const auto& c : cases) {
        const double lhs = numericAtomValue(c.lhs);
        const double rhs = numericAtomValue(c.rhs);
        EXPECT_EQ(lessThanAtoms(core(), c.lhs, c.rhs), c.less) << lhs << " < " << rhs;
        // Int 1 and boxed 1.0 must be equal although their tags differ, so comparing the atom
        // words is not enough.
        EXPECT_EQ(equalAtoms(core(), c.lhs, c.rhs), c.equal) << lhs << " == " << rhs;
        EXPECT_EQ(strictlyEqualAtoms(core(), c.lhs, c.rhs), c.equal) << lhs << " === " << rhs;
    }
}

TEST_F(CoreTest, SwitchCaseIndexTruncatesAndRejectsWhatNoCaseCanName) {
    const struct {
        Atom value;
        // Minus one stands for a value that can name no case, but it is not the only negative
        // answer: int -2 comes back as -2, so a negative index has to be expected in general.
        int64_t expected;
    } cases[] = {
        {integerAtom(3), 3},
        {integerAtom(-2), -2},
        {boxed(2.9), 2},
        {boxed(kNaN), -1},
        {boxed(1e300), -1},
    };
    // Fractions are cut toward zero, 2.9 giving 2. Converting NaN or 1e300 to an integer type is
    // undefined in C++, so both have to be caught before any cast.
    for (const auto& c : cases) EXPECT_EQ(switchCaseIndex(core(), c.value), c.expected) << numericAtomValue(c.value);
}

}  // namespace
}  // namespace vexcore
