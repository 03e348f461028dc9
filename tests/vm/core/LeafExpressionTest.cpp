// Which methods the interpreter keeps as leaf expressions (evaluated in place of a call, see
// LeafExpression.h): only bodies that compute a number from int and Number parameters in straight code
// that calls nothing and cannot throw. The values the calls give are checked end to end by
// tests/script/function/leaf_expression_calls.ls, beside twins whose calls run their bodies.
#include <cmath>
#include <limits>
#include <string_view>

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/LeafExpression.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/VmCore.h"

namespace vexcore::testing {
namespace {

class LeafExpressionTest : public ScriptFixture {};

TEST_F(LeafExpressionTest, OnlyStraightNumericBodiesOfNumericParametersAreLeaves) {
    ASSERT_EQ(run({"function cell(i:int, j:int):Number { return 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1); }\n"
                   "function bits(x:Number, s:int):int { return (x << s) ^ (x >>> 3) | -70000 & int(x * 2.5); }\n"
                   "function constant():int { return 1; }\n"
                   "function untyped(x:*):Number { return x * 2; }\n"
                   "function unsigned(u:uint):Number { return u * 2; }\n"
                   "function text(x:Number):String { return \"\" + x; }\n"
                   "function optional(x:Number, y:Number = 1):Number { return x * y; }\n"
                   "function local(x:Number):Number { var y:Number = x * 2; return y; }\n"
                   "function branch(x:Number):Number { return x > 0 ? x : -x; }\n"
                   "function calls(x:Number):Number { return Math.sqrt(x); }\n"
                   "function reads(x:Number):Number { return x * scale; }\n"
                   "function remainder(x:int):Number { return x % 3; }\n"
                   "var scale:Number = 2;\n"
                   "cell(1, 2); bits(1, 2); constant(); untyped(1); unsigned(1); text(1); optional(1); local(1);\n"
                   "branch(1); calls(1); reads(1); remainder(1);\n"}),
              "");
    const struct {
        std::string_view name;
        int32_t arguments;  // -1: no leaf
    } cases[] = {
        {"cell", 2},     {"bits", 2},     {"constant", 0}, {"untyped", -1}, {"unsigned", -1}, {"text", -1},
        {"optional", -1}, {"local", -1}, {"branch", -1},  {"calls", -1},   {"reads", -1},    {"remainder", -1},
    };
    for (const auto& expected : cases) {
        const MethodInfo* info = method(expected.name);
        ASSERT_NE(info, nullptr);
        const LeafExpression* leaf = info->leafExpression();
        EXPECT_EQ(leaf != nullptr ? leaf->argumentCount() : -1, expected.arguments) << expected.name;
    }
}

// The conversions of the steps (ToInt32, ToUint32, the shifts and bitwise operations of ints) give
// the core's numbers at the ends of the int range, past it up to where the low 32 bits are all zero,
// for fractions there, NaN and the infinities.
TEST_F(LeafExpressionTest, ConversionsToIntGiveTheCoresNumbers) {
    const double two32 = 4294967296.0;
    const double values[] = {0.0, -0.0, 0.5, -0.5, 2147483647.0, 2147483647.5, 2147483648.0, -2147483648.0,
                             -2147483648.75, -2147483649.0, two32 - 1, two32, two32 + 5.5, -two32 - 7.25,
                             9007199254740993.0, -9007199254740995.0, 1e17 + 3 * 16, 9.223372036854775807e18,
                             -9.3e18, 1.8446744073709552e19 + 2048 * 3, std::ldexp(1.0, 83) + std::ldexp(1.0, 32),
                             std::ldexp(3.0, 82), std::ldexp(1.0, 84), -std::ldexp(5.0, 70), 1e20, -1e300,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    const LeafStep toInt[] = {{LeafOp::kArgument, 1, 0}, {LeafOp::kToInt32, 0, 0}, {LeafOp::kReturn, 0, 0}};
    const LeafStep toUint[] = {{LeafOp::kArgument, 1, 0}, {LeafOp::kToUint32, 0, 0}, {LeafOp::kReturn, 0, 0}};
    const LeafStep shifted[] = {{LeafOp::kArgument, 1, 0}, {LeafOp::kRightShiftConstant, 0, 33}, {LeafOp::kReturn, 0, 0}};
    const LeafStep mixed[] = {{LeafOp::kArgument, 1, 0}, {LeafOp::kBitXorConstant, 0, -70000.5}, {LeafOp::kReturn, 0, 0}};
    const LeafExpression intLeaf(1, true, toInt);
    const LeafExpression uintLeaf(1, false, toUint);
    const LeafExpression shiftLeaf(1, true, shifted);
    const LeafExpression xorLeaf(1, true, mixed);
    for (const double value : values) {
        const Atom args[] = {kUndefinedAtom, core_->doubleToAtom(value)};
        const int32_t expected = VmCore::toInt32(value);
        EXPECT_EQ(intLeaf.evaluate(args), expected) << value;
        EXPECT_EQ(uintLeaf.evaluate(args), static_cast<uint32_t>(expected)) << value;
        EXPECT_EQ(shiftLeaf.evaluate(args), expected >> 1) << value;
        EXPECT_EQ(xorLeaf.evaluate(args), expected ^ VmCore::toInt32(-70000.5)) << value;
    }
}

// Which expressions are the difference of their two arguments alone (a sort then orders two ints by
// the difference's sign without the calls): the first minus the second, the second minus the first;
// no other subtraction, sum, converted difference or count of arguments.
TEST_F(LeafExpressionTest, OnlyADifferenceOfTheTwoArgumentsAloneOrdersThem) {
    ASSERT_EQ(run({"function ascending(a:int, b:int):int { return a - b; }\n"
                   "function descending(a:int, b:int):int { return b - a; }\n"
                   "function ofNumbers(a:Number, b:Number):Number { return a - b; }\n"
                   "function same(a:int, b:int):int { return a - a; }\n"
                   "function sum(a:int, b:int):int { return a + b; }\n"
                   "function shifted(a:int, b:int):int { return a - b - 1; }\n"
                   "function truncated(a:int, b:int):int { return (a - b) | 0; }\n"
                   "function constant(a:int, b:int):int { return a - 1; }\n"
                   "function three(a:int, b:int, c:int):int { return a - b; }\n"
                   "ascending(1, 2); descending(1, 2); ofNumbers(1, 2); same(1, 2); sum(1, 2); shifted(1, 2);\n"
                   "truncated(1, 2); constant(1, 2); three(1, 2, 3);\n"}),
              "");
    const struct {
        std::string_view name;
        int32_t order;
    } cases[] = {{"ascending", 1}, {"descending", -1}, {"ofNumbers", 1}, {"same", 0},     {"sum", 0},
                 {"shifted", 0},   {"truncated", 0},   {"constant", 0},  {"three", 0}};
    for (const auto& expected : cases) {
        const MethodInfo* info = method(expected.name);
        ASSERT_NE(info, nullptr);
        const LeafExpression* leaf = info->leafExpression();
        ASSERT_NE(leaf, nullptr) << expected.name;
        EXPECT_EQ(leaf->differenceOrder(), expected.order) << expected.name;
    }
}

}  // namespace
}  // namespace vexcore::testing
