// Which methods the interpreter keeps as leaf expressions (evaluated in place of a call, see
// LeafExpression.h): only bodies that compute a number from int and Number parameters in straight code
// that calls nothing and cannot throw. The values the calls give are checked end to end by
// tests/script/function/leaf_expression_calls.ls, beside twins whose calls run their bodies.
#include <string_view>

#include "tests/vm/core/MethodEnvTestSupport.h"
#include "vm/core/LeafExpression.h"
#include "vm/core/MethodInfo.h"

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

}  // namespace
}  // namespace vexcore::testing
