// The code of expressions: each case returns one expression from a script function with
// typed parameters and compares the instructions between the prologue and the return.

#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

// Compiles one expression at a time and compares its instructions exactly, including register
// numbers and jump targets. For each row expectExpressionCode puts the expression into a function
// `f`, takes that function's body from the disassembly, drops the two prologue instructions and
// the final return, compares the rest and checks the round trip. The intrinsics test at the end
// uses no table and compares a whole body, prologue included.
class ExpressionCodegenTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionCodegenTest, EmitsTheExpectedInstructions) {
  // The parameter order fixes the registers in each row: local 0 is `this`, then a=1, b=2, s=3,
  // o=4, x=5 and c=6, which leaves 7 as the first free temporary. Adding or reordering a parameter
  // changes the expected code of most rows. Class C supplies the typed members that `c.f` and
  // `c.m` resolve to.
  expectExpressionCode("class C { public var f:int; public function m(n:int):int { return n; } }\n",
                       "a:int, b:Number, s:String, o:Object, x:*, c:C", GetParam());
}

// Jump targets are byte offsets in the whole body, including the dropped prologue. In Conditional
// the prologue takes bytes 0 and 1, getlocal1 is at 2, pushbyte at 3, ifngt at 5, getlocal3 at 9,
// jump at 10 and `getlocal 5` at 14, hence `ifngt 14` and `jump 16`. An assignment yields its
// value from before the coercion, so register 7 saves it: with x = 3.7, `a = x` stores 3 but gives
// 3.7. Of the bit operations only `>>>` needs coerce_i for an int, since its result is unsigned.
// pushshort shows its operand unsigned, so -32768 appears as 32768.
const ExpressionCase kExpressions[] = {
    {"SmallIntegers",
     "[0, -128, 127, 128, -32768, 40000]",
     {"pushbyte 0", "pushbyte -128", "pushbyte 127", "pushshort 128", "pushshort 32768", "pushint 40000",
      "newarray 6"}},
    {"OtherNumbers",
     "[3000000000, 0.5, -0, NaN, Infinity]",
     {"pushuint 3000000000", "pushdouble 0.5", "pushdouble 0", "pushnan", "pushdouble Infinity", "newarray 5"}},
    {"Literals",
     "[true, false, null, undefined, \"t\"]",
     {"pushtrue", "pushfalse", "pushnull", "pushundefined", "pushstring \"t\"", "newarray 5"}},
    {"Arithmetic",
     "a + b * 2 - b / 3 % a",
     {"getlocal1", "getlocal2", "pushbyte 2", "multiply", "add", "getlocal2", "pushbyte 3", "divide", "getlocal1",
      "modulo", "subtract"}},
    {"BitsAndShifts",
     "(a & 1 | a ^ 2) << 1 >> 2 >>> 3",
     {"getlocal1", "pushbyte 1", "bitand", "getlocal1", "pushbyte 2", "bitxor", "bitor", "pushbyte 1", "lshift",
      "pushbyte 2", "rshift", "pushbyte 3", "urshift"}},
    {"Comparisons",
     "[a < b, a <= b, a > b, a >= b, a == b, a != b, a === b, a !== b]",
     {"getlocal1",    "getlocal2",   "lessthan",  "getlocal1",    "getlocal2",     "lessequals", "getlocal1",
      "getlocal2",    "greaterthan", "getlocal1", "getlocal2",    "greaterequals", "getlocal1",  "getlocal2",
      "equals",       "getlocal1",   "getlocal2", "equals",       "not",           "getlocal1",  "getlocal2",
      "strictequals", "getlocal1",   "getlocal2", "strictequals", "not",           "newarray 8"}},
    {"Unary",
     "[-a, +s, !x, ~a, typeof x, void x]",
     {"getlocal1", "negate", "getlocal3", "convert_d", "getlocal 5", "not", "getlocal1", "bitnot", "getlocal 5",
      "typeof", "getlocal 5", "pop", "pushundefined", "newarray 6"}},
    {"TypeofOfAnUnknownNameDoesNotThrow",
     "typeof nowhere",
     {"findproperty {public,file0}::nowhere", "getproperty {public,file0}::nowhere", "typeof"}},
    {"AndOrKeepTheDecidingValue",
     "x && s || o",
     {"getlocal 5", "dup", "iffalse 11", "pop", "getlocal3", "dup", "iftrue 19", "pop", "getlocal 4"}},
    {"Conditional", "a > 0 ? s : x", {"getlocal1", "pushbyte 0", "ifngt 14", "getlocal3", "jump 16", "getlocal 5"}},
    {"ConstantConditionKeepsOneArm", "[true ? s : x, !true ? s : x]", {"getlocal3", "getlocal 5", "newarray 2"}},
    {"ConditionDecidedWithoutABranchKeepsOneArm",
     "[(true && true) ? s : x, (a > 0 || true) ? s : x, (a > 0 && false) ? 1 : s]",
     {"getlocal3", "getlocal1", "pushbyte 0", "ifgt 10", "getlocal3", "getlocal1", "pushbyte 0", "ifngt 18",
      "getlocal3", "newarray 3"}},
    {"TypeTests",
     "[o is C, o as C, x instanceof C, \"k\" in o]",
     {"getlocal 4", "istype file0::C", "getlocal 4", "astype file0::C", "getlocal 5", "getlex 1", "instanceof",
      "pushstring \"k\"", "getlocal 4", "in", "newarray 4"}},
    {"ConversionsAreInstructions",
     "[int(x), uint(x), Number(x), String(x), Boolean(x)]",
     {"getlocal 5", "convert_i", "getlocal 5", "convert_u", "getlocal 5", "convert_d", "getlocal 5", "convert_s",
      "getlocal 5", "convert_b", "newarray 5"}},
    {"AssignmentToATypedParameterCoerces",
     "a = x",
     {"getlocal 5", "dup", "setlocal 7", "coerce_i", "setlocal1", "getlocal 7", "kill 7"}},
    {"BitOperationsGoIntoAnIntRegisterAsTheyAre",
     "[a = x & 3, a <<= 1, a = ~x, a = x >>> 1, b = a | 1]",
     {"getlocal 5", "pushbyte 3", "bitand",     "dup",        "setlocal 7", "setlocal1",  "getlocal 7", "kill 7",
      "getlocal1",  "pushbyte 1", "lshift",     "dup",        "setlocal 7", "setlocal1",  "getlocal 7", "kill 7",
      "getlocal 5", "bitnot",     "dup",        "setlocal 7", "setlocal1",  "getlocal 7", "kill 7",     "getlocal 5",
      "pushbyte 1", "urshift",    "dup",        "setlocal 7", "coerce_i",   "setlocal1",  "getlocal 7", "kill 7",
      "getlocal1",  "pushbyte 1", "bitor",      "dup",        "setlocal 7", "coerce_d",   "setlocal2",  "getlocal 7",
      "kill 7",     "newarray 5"}},
    {"CompoundMemberAssignment",
     "c.f += 2",
     {"getlocal 6", "dup", "getproperty f", "pushbyte 2", "add", "dup", "setlocal 7", "setproperty f", "getlocal 7",
      "kill 7"}},
    {"IndexedIncrement",
     "o[s]++",
     {"getlocal 4", "getlocal3", "setlocal 7", "setlocal 8", "getlocal 8", "getlocal 7", "getlocal 8", "getlocal 7",
      "kill 8", "kill 7", "getproperty {public}::[]", "convert_d", "dup", "setlocal 7", "increment",
      "setproperty {public}::[]", "getlocal 7", "kill 7"}},
    {"IntLocalIncrementsInPlace", "++a", {"inclocal_i 1", "getlocal1"}},
    {"MethodCallOnATypedObject", "c.m(1)", {"getlocal 6", "pushbyte 1", "callproperty m 1"}},
    {"CallOfAFunctionValue", "x(1, 2)", {"getlocal 5", "pushnull", "pushbyte 1", "pushbyte 2", "call 2"}},
    {"Construction",
     "[new C(), new x(1)]",
     {"findpropstrict file0::C", "constructprop 1 0", "getlocal 5", "pushbyte 1", "construct 1", "newarray 2"}},
    {"ObjectLiteralKeysAreStrings",
     "{a: 1, \"b\": s, 3: x}",
     {"pushstring \"a\"", "pushbyte 1", "pushstring \"b\"", "getlocal3", "pushstring \"3\"", "getlocal 5",
      "newobject 3"}},
    {"ArrayHolesAreUndefined", "[1, , 3]", {"pushbyte 1", "pushundefined", "pushbyte 3", "newarray 3"}},
    {"RegExpLiteralConstructsARegExp",
     "/a+b/gi",
     {"findpropstrict RegExp", "pushstring \"a+b\"", "pushstring \"gi\"", "constructprop 9 2"}},
    {"DeleteOfAnElement", "delete o[s]", {"getlocal 4", "getlocal3", "deleteproperty {public}::[]"}},
    {"Sequence", "(a, s)", {"getlocal1", "pop", "getlocal3"}},
};

// ValuesIn copies the rows, and each row's name becomes part of its test's name, so names must be
// unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionCodegenTest, ::testing::ValuesIn(kExpressions),
                         [](const ::testing::TestParamInfo<ExpressionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lsc::compiler::testing

namespace lsc::compiler::testing {
namespace {

// Calls to these imported functions must turn into single instructions, with no name lookup and no
// call. Nothing declares them here: compileSource supplies just the runner's `trace`, so the
// compiler itself has to know them.
TEST(IntrinsicCodegenTest, DomainMemoryFunctionsAreInstructions) {
  // Nesting checks the order of evaluation. For si32 the value comes first, li8(a) plus the
  // sign-extended li16(a), and then the address a + 4, so the operands reach the stack in the
  // order they are written.
  const Compiled compiled = compileSource(
      "import vex2.intrinsics.memory.*;\n"
      "function f(a:int):Number { si32(li8(a) + sxi8(li16(a)), a + 4); sf64(lf32(a), 8); return lf64(a); }\n");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  // Taken from the body directly, so getlocal0, pushscope and returnvalue are part of the list. No
  // pop follows si32 or sf64, because the stores leave nothing on the stack, and the result of
  // lf64 is returned as a Number without a conversion.
  EXPECT_EQ(compiled.body("file0::f"),
            (std::vector<std::string>{"getlocal0", "pushscope", "getlocal1", "li8", "getlocal1", "li16", "sxi8", "add",
                                      "getlocal1", "pushbyte 4", "add", "si32", "getlocal1", "lf32", "pushbyte 8",
                                      "sf64", "getlocal1", "lf64", "returnvalue"}));
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
  // Imports a single name instead of the wildcard. An instruction takes a fixed number of
  // operands, so a second argument would leave a value behind on the stack; the compiler has to
  // refuse it.
  const Compiled wrong = compileSource("import vex2.intrinsics.memory.li8;\nfunction f():void { li8(1, 2); }\n");
  // The error marks the opening parenthesis of the call: `function f():void { ` takes 20 columns
  // and `li8` 21 to 23, giving 2:24.
  EXPECT_EQ(wrong.errors, "test.ls:2:24: error: [L1341] 'li8' takes 1 argument\n");
}

}  // namespace
}  // namespace lsc::compiler::testing
