// Reads of class constants: `C.K` pushes K's value when the constant has a literal value and C's
// creation runs nothing a program could see; any other read looks C up and reads K on it. Calls of
// literal static methods likewise: `C.m()` pushes the literal that m's whole body returns when m
// takes no parameters and the literal is of m's result type; any other call looks C up and calls m.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

// The file that declares the constants (package a), beside a reader in package b whose method
// `read` returns `expression`.
struct ConstantCase {
  const char* name;
  const char* declarations;  // the source of the file declaring a::K (and any helpers)
  const char* other;         // a third file ("" for none)
  const char* type;          // the reader's result type
  const char* expression;
  std::vector<std::string> code;  // the reader's body without its prologue and return
};

const std::vector<ConstantCase> kConstantCases = {
    {"IntConstant", "package a { public class K { public static const I:int = -3; } }\n", "", "int", "K.I",
     {"pushbyte -3"}},
    {"UintConstant", "package a { public class K { public static const U:uint = 4000000000; } }\n", "", "uint", "K.U",
     {"pushuint 4000000000"}},
    // A Number of integral value stays a Number, as a read of its slot gives it.
    {"NumberConstant", "package a { public class K { public static const N:Number = 2; } }\n", "", "Number", "K.N",
     {"pushdouble 2"}},
    {"NegativeNumber", "package a { public class K { public static const Z:Number = -0.5; } }\n", "", "Number", "K.Z",
     {"pushdouble -0.5"}},
    {"BooleanConstant", "package a { public class K { public static const B:Boolean = true; } }\n", "", "Boolean", "K.B",
     {"pushtrue"}},
    // The other statics fold into their traits, functions and literal variables run nothing.
    {"InertNeighbours",
     "package a { public var count:int = 4; public function helper():int { return 1; }\n"
     "  public class K extends Base { public static var pool:K = null; public static const I:int = 7;\n"
     "    public static function take():K { return pool; } }\n"
     "  public class Base {} }\n",
     "", "int", "K.I", {"pushbyte 7"}},
    // Creating K's class may be seen: its file runs a call, its class initialiser stores a value that
    // does not fold, or its base's file runs a call.
    {"FileRunsCode", "package a { public class K { public static const I:int = 1; } }\ntrace('made');\n", "", "int", "K.I",
     {"getlex", "getproperty I"}},
    {"InitialiserStores",
     "package a { public class K { public static const I:int = 1; public static var list:Array = [1]; } }\n", "", "int",
     "K.I", {"getlex", "getproperty I"}},
    {"BaseFileRunsCode",
     "package a { public class K extends Base { public static const I:int = 1; } }\n",
     "package a { public class Base {} }\ntrace('made');\n",
     "int", "K.I", {"getlex", "getproperty I"}},
    // A variable is no constant; a constant of another type or without a literal stays a read.
    {"StaticVariable", "package a { public class K { public static var I:int = 1; } }\n", "", "int", "K.I",
     {"getlex", "getproperty I"}},
    {"StringConstant", "package a { public class K { public static const S:String = 'x'; } }\n", "", "String", "K.S",
     {"getlex", "getproperty S"}},
    {"ComputedConstant", "package a { public class K { public static const I:int = 2 * 3; } }\n", "", "int", "K.I",
     {"getlex", "getproperty I"}},
    {"NumberResult", "package a { public class K { public static function big():Number { return 1.79e308; } } }\n", "",
     "Number", "K.big()", {"pushdouble 1.79e+308"}},
    {"NegativeResult", "package a { public class K { public static function low():Number { return -1.79e308; } } }\n", "",
     "Number", "K.low()", {"pushdouble -1.79e+308"}},
    {"IntResult", "package a { public class K { public static function seven():int { return 7; } } }\n", "", "int",
     "K.seven()", {"pushbyte 7"}},
    {"BooleanResult", "package a { public class K { public static function yes():Boolean { return true; } } }\n", "",
     "Boolean", "K.yes()", {"pushtrue"}},
    // The method itself, not called, is a closure read from the class.
    {"MethodRead", "package a { public class K { public static function seven():int { return 7; } } }\n", "", "Function",
     "K.seven", {"getlex", "getproperty seven"}},
    // Creating K's class may be seen, the body does more than return, the method takes a parameter
    // (the default is a value the caller could pass instead), or the result is no literal.
    {"CallFileRunsCode",
     "package a { public class K { public static function seven():int { return 7; } } }\ntrace('made');\n", "", "int",
     "K.seven()", {"getlex", "callproperty seven 0"}},
    {"BodyDoesMore",
     "package a { public class K { public static function seven():int { trace('x'); return 7; } } }\n", "", "int",
     "K.seven()", {"getlex", "callproperty seven 0"}},
    {"TakesParameter",
     "package a { public class K { public static function seven(n:int = 7):int { return 7; } } }\n", "", "int",
     "K.seven()", {"getlex", "callproperty seven 0"}},
    {"ComputedResult", "package a { public class K { public static function six():int { return 2 * 3; } } }\n", "", "int",
     "K.six()", {"getlex", "callproperty six 0"}},
    {"StringResult", "package a { public class K { public static function name():String { return 'k'; } } }\n", "",
     "String", "K.name()", {"getlex", "callproperty name 0"}},
    // A literal of another type is converted by the call's return: it stays a call.
    {"ResultOfOtherType", "package a { public class K { public static function one():int { return true; } } }\n", "",
     "int", "K.one()", {"getlex", "callproperty one 0"}},
    // A getter runs on a read.
    {"StaticGetter", "package a { public class K { public static function get seven():int { return 7; } } }\n", "", "int",
     "K.seven", {"getlex", "getproperty seven"}},
};

class ClassConstantCodegenTest : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(ClassConstantCodegenTest, ReadCompilesToItsValueOnlyWhenNothingRuns) {
  const ConstantCase& row = GetParam();
  const std::string reader = std::string("package b { import a.K;\n  public class R {\n    public static function read():") +
                             row.type + " { return " + row.expression + "; } } }\n";
  // The declaring file comes second: its script would run only when K is first looked up.
  std::vector<Source> sources = {{"use.ls", reader}, {"declare.ls", row.declarations}};
  if (*row.other != '\0') sources.push_back({"other.ls", row.other});
  const Compiled compiled = compileSources(sources);
  ASSERT_TRUE(compiled.block) << compiled.errors;
  std::vector<std::string> code = compiled.body("b::R$/read");
  ASSERT_GE(code.size(), 3u);
  code = std::vector<std::string>(code.begin() + 2, code.end() - 1);
  // The pool index of a looked-up name depends on the order names were met.
  for (std::string& instruction : code) {
    if (instruction.rfind("getlex ", 0) == 0) instruction = "getlex";
  }
  EXPECT_EQ(code, row.code);
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

INSTANTIATE_TEST_SUITE_P(Constants, ClassConstantCodegenTest, ::testing::ValuesIn(kConstantCases),
                         [](const ::testing::TestParamInfo<ConstantCase>& info) { return info.param.name; });

// By its own name, in the code of its class or a subclass, a constant reads as its value even where
// the file runs code: that code has run once the class exists.
TEST(ClassConstantOwnNameTest, ClassAndSubclassCodeReadTheValue) {
  const Compiled compiled = compileSource(
      "package a {\n"
      "  public class K { public static const LIMIT:Number = 0.25;\n"
      "    public function limit():Number { return LIMIT; } }\n"
      "  public class L extends K { public static function twice():Number { return LIMIT * 2; } } }\n"
      "trace('made');\n");
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("a::K/limit"), ::testing::ElementsAre("getlocal0", "pushscope", "pushdouble 0.25", "returnvalue"));
  EXPECT_THAT(compiled.body("a::L$/twice"),
              ::testing::ElementsAre("getlocal0", "pushscope", "pushdouble 0.25", "pushbyte 2", "multiply", "returnvalue"));
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

TEST(ClassConstantShadowingTest, ANameThatHidesTheClassKeepsTheRead) {
  const Compiled compiled = compileSources(
      {{"use.ls",
        "package b { import a.K;\n  public class R {\n"
        "    public static function read(K:*):* { return K.I; } } }\n"},
       {"declare.ls", "package a { public class K { public static const I:int = 1; } }\n"}});
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("b::R$/read"), ::testing::Contains("getlocal1"));
}

// Inside `with`, the object may have a property of the class's or the constant's name (public
// names, which the scope search asks the `with` objects for).
TEST(ClassConstantShadowingTest, WithObjectsAreAskedFirst) {
  const Compiled compiled = compileSources(
      {{"use.ls",
        "package b {\n  public class R {\n"
        "    public static function read(o:Object):* { with (o) { return K.I; } } } }\n"},
       {"declare.ls",
        "package { public class K { public static const I:int = 1;\n"
        "  public static function own(o:Object):* { with (o) { return I; } } } }\n"}});
  ASSERT_TRUE(compiled.block) << compiled.errors;
  EXPECT_THAT(compiled.body("b::R$/read"), ::testing::Not(::testing::Contains("pushbyte 1")));
  EXPECT_THAT(compiled.body("K$/own"), ::testing::Not(::testing::Contains("pushbyte 1")));
}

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
