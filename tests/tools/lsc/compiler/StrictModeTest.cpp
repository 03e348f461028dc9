// Strict mode's checks, as a table: each program is compiled against the builtin block (so that the
// core classes have their members and bases) and gives exactly these diagnostics, sorted by
// position. A row whose diagnostics hold no error compiles. Each program compiles without errors
// with strict mode off, into the same block as in strict mode when both compile.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tools/lsc/block/BlockReader.h"

namespace lsc::compiler::testing {
namespace {

const block::Block& builtinBlock() {
  static const block::Block builtin = [] {
    block::BlockResult<block::Block> read =
        block::BlockReader::readFile(lumio::testing::buildPath(BUILTIN_BLOCK_FILE));
    EXPECT_TRUE(read.ok());
    return read.ok() ? std::move(read).value() : block::Block{};
  }();
  return builtin;
}

Compiled compileAgainstBuiltin(const std::string& source, bool strict) {
  Compiler compiler;
  compiler.setStrict(strict);
  compiler.addSource("test.ls", source);
  compiler.addDependency(builtinBlock());
  compiler.addDependency(runnerBlock());
  Compiled result;
  result.block = compiler.compile();
  result.errors = compiler.errors();
  return result;
}

struct StrictCase {
  const char* name;
  const char* source;
  const char* diagnostics;
};

class StrictModeTest : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictModeTest, ReportsExactlyTheseDiagnostics) {
  const Compiled compiled = compileAgainstBuiltin(GetParam().source, true);
  EXPECT_EQ(compiled.errors, GetParam().diagnostics);
  const bool hasErrors = std::string(GetParam().diagnostics).find(": error: ") != std::string::npos;
  EXPECT_EQ(compiled.block.has_value(), !hasErrors);
}

TEST_P(StrictModeTest, WithoutStrictModeTheProgramCompilesToTheSameBlock) {
  const Compiled loose = compileAgainstBuiltin(GetParam().source, false);
  ASSERT_TRUE(loose.block.has_value()) << loose.errors;
  EXPECT_EQ(loose.errors, "");
  const Compiled strict = compileAgainstBuiltin(GetParam().source, true);
  if (strict.block) {
    EXPECT_EQ(strict.dump(), loose.dump());
  }
}

const StrictCase kStrictCases[] = {
    {"RelatedTypesConvert",
     "class A {} class B extends A {} interface I {} class C implements I {}\n"
     "var n:Number = 1; var i:int = n; var u:uint = i; var b:Boolean = \"yes\"; var o:Object = new B();\n"
     "var a:A = new B(); var down:B = a; var fromAny:B = o; var none:A = null; var it:I = new C();\n"
     "var t:String = String(5); var x:XML = <a/>; var s:String = x;\n",
     ""},
    {"UnrelatedCoercions",
     "class A {} class B {}\n"
     "var n:int = \"1\";\n"
     "var s:String = 2.5;\n"
     "function f(a:A):B { return a; }\n"
     "var k:Class = A; var fn:Function = A;\n",
     "test.ls:2:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:3:16: error: [L1101] implicit coercion of a value of type 'Number' to the unrelated type 'String'\n"
     "test.ls:4:28: error: [L1101] implicit coercion of a value of type 'A' to the unrelated type 'B'\n"
     "test.ls:5:36: error: [L1101] implicit coercion of a value of type 'Class' to the unrelated type 'Function'\n"},
    {"CoercionsOfAssignmentsArgumentsAndVectorElements",
     "class P { public var name:String; public function set size(v:int):void {} }\n"
     "function take(a:int, b:String):void {}\n"
     "var p:P = new P(); p.name = 3; p.size = \"big\";\n"
     "take(\"1\", 2);\n"
     "var v:Vector.<String> = new Vector.<String>(); v[0] = 5; var first:int = v[0];\n",
     "test.ls:3:29: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:3:41: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:4:6: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:4:11: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:5:55: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:5:75: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"},
    {"UndeclaredMembersOfSealedClasses",
     "class P { public var x:int; public function m():void {} public static var count:int; }\n"
     "dynamic class D {}\n"
     "interface I { function f():void; }\n"
     "function use(p:P, d:D, i:I, any:*, o:Object, s:String):void {\n"
     "  p.x = 1; p.m(); p.y = 2; p.n(); trace(p.toString(), P.count, P.prototype, P.total);\n"
     "  d.anything = 1; any.whatever(); o.field = 2; i.f(); i.g(); trace(s.length, s.size);\n"
     "  with (p) { trace(x); }\n"
     "}\n",
     "test.ls:5:21: error: [L1102] 'y' is not declared by sealed class 'P' or its bases\n"
     "test.ls:5:30: error: [L1102] 'n' is not declared by sealed class 'P' or its bases\n"
     "test.ls:5:79: error: [L1103] 'total' is not a static member of class 'P'\n"
     "test.ls:6:57: error: [L1102] 'g' is not declared by sealed class 'I' or its bases\n"
     "test.ls:6:80: error: [L1102] 'size' is not declared by sealed class 'String' or its bases\n"},
    {"ArgumentCounts",
     "function opt(a:int, b:String = \"\"):void {}\n"
     "function rest(a:int, ...more):void {}\n"
     "function loose():int { return arguments.length; }\n"
     "class C { public function C(a:int) {} public function m(a:int):void {} }\n"
     "class E {}\n"
     "opt(); opt(1); opt(1, \"b\"); opt(1, \"b\", 3);\n"
     "rest(); rest(1, 2, 3, 4); loose(1, 2);\n"
     "new C(); new C(1, 2); new E(1); new C(1).m();\n"
     "trace(\"a\".charAt(0, 1));\n",
     "test.ls:6:4: error: [L1104] 'opt' expects at least 1 argument(s), 0 given\n"
     "test.ls:6:32: error: [L1105] 'opt' expects at most 2 argument(s), 3 given\n"
     "test.ls:7:5: error: [L1104] 'rest' expects at least 1 argument(s), 0 given\n"
     "test.ls:8:1: error: [L1104] 'C' expects at least 1 argument(s), 0 given\n"
     "test.ls:8:10: error: [L1105] 'C' expects at most 1 argument(s), 2 given\n"
     "test.ls:8:23: error: [L1105] 'E' expects at most 0 argument(s), 1 given\n"
     "test.ls:8:43: error: [L1104] 'm' expects at least 1 argument(s), 0 given\n"
     "test.ls:9:17: error: [L1105] 'charAt' expects at most 1 argument(s), 2 given\n"},
    {"ReturnValues",
     "function sometimes(a:int):int { if (a > 0) return 1; }\n"
     "function both(a:int):int { if (a > 0) return 1; else return 2; }\n"
     "function forever():int { while (true) { if (Math.random() > 0.5) return 1; } }\n"
     "function leaves():int { while (true) { break; } }\n"
     "function chosen(a:int):String { switch (a) { case 1: return \"one\"; default: throw new Error(\"x\"); } }\n"
     "function guarded():int { try { return 1; } catch (e:Error) { return 2; } }\n"
     "function empty():String { return; }\n"
     "function wrong():String { return 1; }\n"
     "function untyped() { }\n"
     "var closure:Function = function():Boolean {};\n",
     "test.ls:1:1: error: [L1106] function 'sometimes' must return a value of type 'int' on every path\n"
     "test.ls:4:1: error: [L1106] function 'leaves' must return a value of type 'int' on every path\n"
     "test.ls:7:27: error: [L1107] a return in a function returning 'String' needs a value\n"
     "test.ls:8:34: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:10:24: error: [L1106] function '(anonymous)' must return a value of type 'Boolean' on every path\n"},
    {"ReadOnlyPlaces",
     "class Q { public function get size():int { return 1; } public static const K:int = 1;\n"
     "  public function get both():int { return 1; } public function set both(v:int):void {}\n"
     "  public function m():void {} }\n"
     "var q:Q = new Q(); q.size = 2; Q.K = 3; q.m = null; q.both = 4; q.size++;\n",
     "test.ls:4:21: error: [L1108] 'size' has a getter and no setter and cannot be assigned to\n"
     "test.ls:4:33: error: [L1109] 'K' is a constant of class 'Q' and cannot be assigned to\n"
     "test.ls:4:42: error: [L1110] 'm' is a method of class 'Q' and cannot be assigned to\n"
     "test.ls:4:66: error: [L1108] 'size' has a getter and no setter and cannot be assigned to\n"},
    {"NullComparisonIsAWarning",
     "var n:int = 1; var o:Object = null;\n"
     "if (n == null) trace(1);\n"
     "trace(null !== n, o == null);\n",
     "test.ls:2:7: warning: [L1201] a value of type 'int' is never null: this comparison has a fixed result\n"
     "test.ls:3:12: warning: [L1201] a value of type 'int' is never null: this comparison has a fixed result\n"},
    {"FileOptsOutOfStrictMode",
     "// A test of loose code.\n// lsc:no-strict: stores a string into an int on purpose\n"
     "var n:int = \"1\"; if (n == null) trace(n);\n",
     ""},
    {"FileSilencesItsWarnings",
     "/* lsc:no-warnings */\nvar n:int = 1; if (n == null) trace(n);\n",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, StrictModeTest, ::testing::ValuesIn(kStrictCases),
                         [](const ::testing::TestParamInfo<StrictCase>& info) { return info.param.name; });

TEST(StrictModeLimits, MaxErrorsStopsTheReportWithOneLastEntry) {
  Compiler compiler;
  compiler.setMaxErrors(3);
  compiler.addSource("test.ls", "var a:int = \"1\";\nvar b:int = \"2\";\nvar c:int = \"3\";\nvar d:int = \"4\";\n");
  compiler.addDependency(builtinBlock());
  EXPECT_FALSE(compiler.compile().has_value());
  EXPECT_EQ(compiler.errors(),
            "test.ls:1:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "test.ls:2:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "test.ls:3:13: error: too many errors; stopping here\n");
}

TEST(StrictModeLimits, TheReportShowsTheSourceLineWithACaret) {
  Compiler compiler;
  compiler.addSource("test.ls", "var ok:int = 1;\n\tvar n:int = \"é1\" + \"\";\nvar m:int = 1; if (m == null) {}\n");
  compiler.addDependency(builtinBlock());
  EXPECT_FALSE(compiler.compile().has_value());
  EXPECT_EQ(compiler.report(),
            "test.ls:2:19: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "  \tvar n:int = \"é1\" + \"\";\n"
            "  \t                 ^\n"
            "test.ls:3:22: warning: [L1201] a value of type 'int' is never null: this comparison has a fixed result\n"
            "  var m:int = 1; if (m == null) {}\n"
            "                       ^\n");
}

}  // namespace
}  // namespace lsc::compiler::testing
