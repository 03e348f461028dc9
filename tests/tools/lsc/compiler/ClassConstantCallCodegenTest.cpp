// Calls of literal static methods: `C.m()` pushes the literal that m's whole body returns when m
// takes no parameters, the literal is of m's result type and C's creation runs nothing a program
// could see; any other call looks C up and calls m on it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

// The file that declares class a::K, beside a reader in package b whose method `read` returns
// `expression`.
struct CallCase {
  const char* name;
  const char* declarations;  // the source of the file declaring a::K
  const char* type;          // the reader's result type
  const char* expression;
  std::vector<std::string> code;  // the reader's body without its prologue and return
};

const std::vector<CallCase> kCallCases = {
    {"NumberResult", "package a { public class K { public static function big():Number { return 1.79e308; } } }\n",
     "Number", "K.big()", {"pushdouble 1.79e+308"}},
    {"NegativeResult", "package a { public class K { public static function low():Number { return -1.79e308; } } }\n",
     "Number", "K.low()", {"pushdouble -1.79e+308"}},
    {"IntResult", "package a { public class K { public static function seven():int { return 7; } } }\n", "int",
     "K.seven()", {"pushbyte 7"}},
    {"BooleanResult", "package a { public class K { public static function yes():Boolean { return true; } } }\n",
     "Boolean", "K.yes()", {"pushtrue"}},
    // The method itself, not called, is a closure read from the class.
    {"MethodRead", "package a { public class K { public static function seven():int { return 7; } } }\n", "Function",
     "K.seven", {"getlex", "getproperty seven"}},
    // Creating K's class may be seen, the body does more than return, the method takes a parameter
    // (the default is a value the caller could pass instead), or the result is no literal.
    {"FileRunsCode",
     "package a { public class K { public static function seven():int { return 7; } } }\ntrace('made');\n", "int",
     "K.seven()", {"getlex", "callproperty seven 0"}},
    {"BodyDoesMore",
     "package a { public class K { public static function seven():int { trace('x'); return 7; } } }\n", "int",
     "K.seven()", {"getlex", "callproperty seven 0"}},
    {"TakesParameter",
     "package a { public class K { public static function seven(n:int = 7):int { return 7; } } }\n", "int",
     "K.seven()", {"getlex", "callproperty seven 0"}},
    {"ComputedResult", "package a { public class K { public static function six():int { return 2 * 3; } } }\n", "int",
     "K.six()", {"getlex", "callproperty six 0"}},
    {"StringResult", "package a { public class K { public static function name():String { return 'k'; } } }\n",
     "String", "K.name()", {"getlex", "callproperty name 0"}},
    // A literal of another type is converted by the call's return: it stays a call.
    {"ResultOfOtherType", "package a { public class K { public static function one():int { return true; } } }\n",
     "int", "K.one()", {"getlex", "callproperty one 0"}},
    // A getter runs on a read.
    {"StaticGetter", "package a { public class K { public static function get seven():int { return 7; } } }\n", "int",
     "K.seven", {"getlex", "getproperty seven"}},
};

class ClassConstantCallCodegenTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(ClassConstantCallCodegenTest, CallCompilesToItsResultOnlyWhenNothingElseRuns) {
  const CallCase& row = GetParam();
  const std::string reader = std::string("package b { import a.K;\n  public class R {\n    public static function read():") +
                             row.type + " { return " + row.expression + "; } } }\n";
  // The declaring file comes second: its script would run only when K is first looked up.
  const Compiled compiled = compileSources({{"use.ls", reader}, {"declare.ls", row.declarations}});
  ASSERT_TRUE(compiled.block) << compiled.errors;
  std::vector<std::string> code = compiled.body("b::R$/read");
  ASSERT_GE(code.size(), 3u);
  code = std::vector<std::string>(code.begin() + 2, code.end() - 1);
  // The pool index of a looked-up name depends on the order names were met; a coercion of the
  // result to the reader's type is no part of the read.
  for (std::string& instruction : code) {
    if (instruction.rfind("getlex ", 0) == 0) instruction = "getlex";
  }
  std::erase_if(code, [](const std::string& instruction) { return instruction.rfind("coerce", 0) == 0 || instruction == "convert_i"; });
  EXPECT_EQ(code, row.code);
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

INSTANTIATE_TEST_SUITE_P(Calls, ClassConstantCallCodegenTest, ::testing::ValuesIn(kCallCases),
                         [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

// A call whose value is discarded leaves no instruction; one that names a local of the class's
// name calls what the local holds, and an instance method is called on its receiver.
TEST(ClassConstantCallStatementTest, DiscardedCallLeavesNothingOtherCallsStay) {
  const Compiled compiled = compileSources(
      {{"use.ls",
        "package b { import a.K;\n  public class R {\n"
        "    public static function drop():void { K.seven(); }\n"
        "    public static function hidden(K:*):* { return K.seven(); }\n"
        "    public static function instance():int { return new K().eight(); } } }\n"},
       {"declare.ls", "package a { public class K { public static function seven():int { return 7; }\n"
                      "  public function eight():int { return 8; } } }\n"}});
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("b::R$/drop"), ::testing::ElementsAre("getlocal0", "pushscope", "returnvoid"));
  EXPECT_THAT(compiled.body("b::R$/hidden"), ::testing::Contains("getlocal1"));
  EXPECT_THAT(compiled.body("b::R$/instance"), ::testing::Contains("callproperty eight 0"));
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

}  // namespace
}  // namespace lsc::compiler::testing
