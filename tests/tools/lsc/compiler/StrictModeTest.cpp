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

// Reads the builtin block on the first call and keeps it for the rest of the run, so the many
// compiles below share one read. The reference stays valid between tests. If the read fails, the
// first caller records the failure and later tests get the same empty block without a second read.
const block::Block& builtinBlock() {
  static const block::Block builtin = [] {
    block::BlockResult<block::Block> read =
        block::BlockReader::readFile(lumio::testing::buildPath(BUILTIN_BLOCK_FILE));
    // An EXPECT because an ASSERT returns without a value, which does not compile in a lambda that
    // returns a block.
    EXPECT_TRUE(read.ok());
    // Moves the block out of the result instead of copying it; the value is touched only after a
    // successful read.
    return read.ok() ? std::move(read).value() : block::Block{};
  }();
  return builtin;
}

// `library`, when given, is a block the program is compiled with (as by -L).
Compiled compileAgainstBuiltin(const std::string& source, bool strict, const block::Block* library = nullptr) {
  // A fresh compiler for each call keeps sources, dependencies and settings of one program out of
  // the next, which matters because the tests compile the same text several times with different
  // modes.
  Compiler compiler;
  // Set in both directions instead of relying on the default: the limits tests at the end never
  // call this and still get strict mode's errors.
  compiler.setStrict(strict);
  // The fixed name is the prefix of the diagnostics in the tables. A library and the program that
  // uses it are both compiled under it, in separate calls.
  compiler.addSource("test.ls", source);
  compiler.addDependency(builtinBlock());
  compiler.addDependency(runnerBlock());
  // The library is borrowed: it belongs to the caller and outlives the compiler, which is local to
  // this function. Null means the program needs no library.
  if (library != nullptr) compiler.addDependency(*library);
  Compiled result;
  result.block = compiler.compile();
  // Filled whether or not there is a block, since warnings come through here as well. A non-empty
  // string therefore does not mean that compiling failed; the optional block tells that.
  result.errors = compiler.errors();
  return result;
}

// One row of the table, used by two tests: one checks the diagnostics, the other that strict mode
// leaves the generated code alone.
struct StrictCase {
  // Ends up in the test's name, so it has to be unique among these rows and free of spaces and
  // punctuation other than underscores.
  const char* name;
  // The program's full text. Adjacent literals join without a separator, so the `\n` at the end of
  // each piece is what makes the line numbers in the diagnostics come out right.
  const char* source;
  // The whole expected text, one line for each diagnostic with its newline, or empty for none.
  // Lines and columns count from 1: in `var n:int = "1";` the quote is the 13th character, hence
  // `2:13` when the statement is on the second line. A wrong value is reported where its
  // expression is placed, a compound assignment or `++` at its operator: in `s += 1; s -= 1;` the
  // second operator gives column 11.
  const char* diagnostics;
};

// Carries no setup; the builtin block is shared through a function, not through the fixture.
class StrictModeTest : public ::testing::TestWithParam<StrictCase> {};

// Checks two things that must agree: the text of the diagnostics and whether a block came out.
TEST_P(StrictModeTest, ReportsExactlyTheseDiagnostics) {
  const Compiled compiled = compileAgainstBuiltin(GetParam().source, true);
  // An exact match, so order, wording and the final newline count, and a diagnostic too many fails
  // like a missing one.
  EXPECT_EQ(compiled.errors, GetParam().diagnostics);
  // Derives the expected outcome from the row itself, so a row needs no separate flag. The colons
  // around the word matter: they match the severity field and not a message or class name that
  // contains "error". NullComparisonIsAWarning has just `: warning: ` lines and so must give a
  // block, while UnrelatedCoercions must not.
  const bool hasErrors = std::string(GetParam().diagnostics).find(": error: ") != std::string::npos;
  EXPECT_EQ(compiled.block.has_value(), !hasErrors);
}

// Shows that strict mode is purely a check: a program must get the same code with it on or off.
TEST_P(StrictModeTest, WithoutStrictModeTheProgramCompilesToTheSameBlock) {
  const Compiled loose = compileAgainstBuiltin(GetParam().source, false);
  // Stops here when there is no block, because `loose.dump()` is needed below; the errors are
  // printed to show why.
  ASSERT_TRUE(loose.block.has_value()) << loose.errors;
  // Stricter than asking for a block: the warnings of strict mode must be gone as well, not just
  // its errors.
  EXPECT_EQ(loose.errors, "");
  const Compiled strict = compileAgainstBuiltin(GetParam().source, true);
  // Rows that expect errors have no strict block to compare, so for them the test ends with the
  // loose compile.
  if (strict.block) {
    // Compares the text dumps, so a failure shows the instructions or definitions that differ.
    EXPECT_EQ(strict.dump(), loose.dump());
  }
}

// Many rows mix accepted and rejected forms, so the absence of a line is part of the check. `s +=
// 1` passes because it joins text, but `s -= 1` gives a Number that cannot go into a String. `s ||
// t` is a String and is rejected for an int, while `s || i`, with operands of different types, is
// accepted. A local assigned on some path before the read, like `some`, gets no warning. In the
// last two rows a comment in the source switches off strict mode, or just its warnings, for that
// file.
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
    {"ConstructorsOfBlockClasses",
     "var e:Error = new Error(\"a\", 1, 2); var d:Date = new Date(1, 2, 3, 4, 5, 6, 7, 8);\n"
     "var r:RegExp = new RegExp(); var list:Array = new Array(1, 2, 3, 4); var o:Object = new Object();\n"
     "var n:Namespace = new Namespace(\"p\", \"u\"); var k:Class = Error; var any:* = new k(1, 2, 3, 4);\n",
     "test.ls:1:15: error: [L1105] 'Error' expects at most 2 argument(s), 3 given\n"
     "test.ls:1:50: error: [L1105] 'Date' expects at most 7 argument(s), 8 given\n"},
    {"CompoundAssignmentsAndUpdates",
     "class P { public var count:int; public var name:String; }\n"
     "var s:String = \"\"; var n:int = 0; var b:Boolean = false; var o:Object = 1; var any:* = 1; var p:P = new P();\n"
     "s += 1; s -= 1; n += \"a\"; n *= 1.5; n <<= 2; b += 1; p.name *= 2; p.count += 1;\n"
     "n ||= \"text\"; s &&= \"more\"; s ||= 4;\n"
     "s++; --b; o++; any--; p.count++; --p.name;\n"
     "var v:Vector.<String> = new Vector.<String>(); v[0] += 1; v[0] -= 1; v[0]++;\n",
     "test.ls:3:11: error: [L1101] implicit coercion of a value of type 'Number' to the unrelated type 'String'\n"
     "test.ls:3:19: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:3:61: error: [L1101] implicit coercion of a value of type 'Number' to the unrelated type 'String'\n"
     "test.ls:4:7: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:4:35: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:5:2: error: [L1111] '++' needs a number, and this place is of type 'String'\n"
     "test.ls:5:6: error: [L1111] '--' needs a number, and this place is of type 'Boolean'\n"
     "test.ls:5:34: error: [L1111] '--' needs a number, and this place is of type 'String'\n"
     "test.ls:6:64: error: [L1101] implicit coercion of a value of type 'Number' to the unrelated type 'String'\n"
     "test.ls:6:74: error: [L1111] '++' needs a number, and this place is of type 'String'\n"},
    {"LoopVariablesAndCaughtErrors",
     "import lumio.utils.Dictionary;\n"
     "dynamic class D {}\n"
     "var list:Array = [1]; var d:D = new D(); var o:Object = {}; var map:Dictionary = new Dictionary();\n"
     "for (var k:int in list) {} for (var name:String in d) {} for (var key:int in d) {}\n"
     "for (var a:int in o) {} for (var m:int in map) {} var kept:Number; for (kept in list) {}\n"
     "var ints:Vector.<int> = new Vector.<int>(); var texts:String;\n"
     "for each (var i:int in ints) {} for each (var t:String in ints) {} for each (texts in ints) {}\n"
     "for each (var x:XML in <a><b/></a>.b) {} for each (var any:String in list) {}\n"
     "try {} catch (e:TypeError) { var error:Error = e; var n:int = e; }\n",
     "test.ls:4:10: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:4:67: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:5:73: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'Number'\n"
     "test.ls:7:47: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:7:78: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:9:63: error: [L1101] implicit coercion of a value of type 'TypeError' to the unrelated type 'int'\n"},
    {"TypesOfLogicalAndConditionalExpressions",
     "class A {} class B extends A {} class C {}\n"
     "var s:String = \"\"; var t:String = \"\"; var i:int = 0; var u:uint = 0; var flag:Boolean = true;\n"
     "var a:A = new A(); var b:B = new B(); var c:C = new C();\n"
     "var n1:int = s || t; var n2:int = i && u; var n3:int = s || i; var n4:Number = i || null;\n"
     "var a1:A = b || b; var a2:A = a || b; var b1:B = a || b; var c1:C = a || b; var c2:C = b && c;\n"
     "var r1:int = flag ? s : t; var r2:String = flag ? 1 : 2.5; var r3:String = flag ? s : 1; var r4:C = flag ? b : a;\n"
     "var nested:int = (s || t) && (flag ? s : t);\n",
     "test.ls:4:16: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:5:71: error: [L1101] implicit coercion of a value of type 'A' to the unrelated type 'C'\n"
     "test.ls:6:19: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:6:49: error: [L1101] implicit coercion of a value of type 'Number' to the unrelated type 'String'\n"
     "test.ls:6:106: error: [L1101] implicit coercion of a value of type 'A' to the unrelated type 'C'\n"
     "test.ls:7:27: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"},
    {"MethodsUsedAsValues",
     "class P { public function m():void {} public static function make():P { return null; } }\n"
     "function f():int { return 1; }\n"
     "function take(n:int, fn:Function):void {}\n"
     "var p:P = new P();\n"
     "var n:int = p.m; var s:String = f; var k:Number = P.make; take(f, f);\n"
     "var fn:Function = p.m; var any:* = f; var o:Object = P.make; var flag:Boolean = f; var called:int = f();\n",
     "test.ls:5:14: error: [L1101] implicit coercion of a value of type 'Function' to the unrelated type 'int'\n"
     "test.ls:5:33: error: [L1101] implicit coercion of a value of type 'Function' to the unrelated type 'String'\n"
     "test.ls:5:52: error: [L1101] implicit coercion of a value of type 'Function' to the unrelated type 'Number'\n"
     "test.ls:5:64: error: [L1101] implicit coercion of a value of type 'Function' to the unrelated type 'int'\n"},
    {"ComparisonsWithAFixedResultAreWarnings",
     "class P {} dynamic class D {} interface I {}\n"
     "function compare(s:String, b:Boolean, n:int, x:Number, p:P, d:D, i:I, o:Object, any:*, q:P):void {\n"
     "  trace(s == p, p != s, b == p, s === n, b !== x, n === x, s == n, b == x, n == p);\n"
     "  trace(s == d, s == i, s === i, n === p, s == o, any === p, p == q, p === d, s == <a/>);\n"
     "  if (s === p) trace(1);\n"
     "}\n",
     "test.ls:3:11: warning: [L1203] values of types 'String' and 'P' are never equal: this comparison has a fixed result\n"
     "test.ls:3:19: warning: [L1203] values of types 'P' and 'String' are never equal: this comparison has a fixed result\n"
     "test.ls:3:27: warning: [L1203] values of types 'Boolean' and 'P' are never equal: this comparison has a fixed result\n"
     "test.ls:3:35: warning: [L1203] values of types 'String' and 'int' are never equal: this comparison has a fixed result\n"
     "test.ls:3:44: warning: [L1203] values of types 'Boolean' and 'Number' are never equal: this comparison has a fixed result\n"
     "test.ls:4:27: warning: [L1203] values of types 'String' and 'I' are never equal: this comparison has a fixed result\n"
     "test.ls:4:36: warning: [L1203] values of types 'int' and 'P' are never equal: this comparison has a fixed result\n"
     "test.ls:5:9: warning: [L1203] values of types 'String' and 'P' are never equal: this comparison has a fixed result\n"},
    {"LocalsReadBeforeAnyAssignmentAreWarnings",
     "function flow(a:int, list:Array):int {\n"
     "  var early:int; var total:int = early + 1;\n"
     "  var some:int; if (a > 0) some = 1; trace(some);\n"
     "  var other:int; if (a > 0) { other = 1; } else { trace(other); }\n"
     "  var chosen:String = a > 0 ? \"a\" : \"b\"; var never:String; trace(chosen, never, never);\n"
     "  var previous:int; for (var i:int = 0; i < 3; i++) { if (i > 0) trace(previous); previous = i; }\n"
     "  var seen:int; while (a-- > 0) { seen = a; } trace(seen);\n"
     "  var item:*; for each (item in list) {} trace(item);\n"
     "  var count:int; count++; var text:String; text += \"x\";\n"
     "  var later:int; var set:Function = function():void { later = 1; }; trace(later);\n"
     "  var caught:Error; try { a = 1; } catch (e:Error) { caught = e; } finally { trace(caught); }\n"
     "  var hidden:int; with (list) { trace(hidden); }\n"
     "  var a:int; return a + total;\n"
     "}\n",
     "test.ls:2:34: warning: [L1202] local variable 'early' is read before any assignment to it\n"
     "test.ls:4:57: warning: [L1202] local variable 'other' is read before any assignment to it\n"
     "test.ls:5:74: warning: [L1202] local variable 'never' is read before any assignment to it\n"
     "test.ls:9:18: warning: [L1202] local variable 'count' is read before any assignment to it\n"
     "test.ls:9:44: warning: [L1202] local variable 'text' is read before any assignment to it\n"},
    {"FileOptsOutOfStrictMode",
     "// A test of loose code.\n// lsc:no-strict: stores a string into an int on purpose\n"
     "var n:int = \"1\"; if (n == null) trace(n);\n",
     ""},
    {"FileSilencesItsWarnings",
     "/* lsc:no-warnings */\nvar n:int = 1; if (n == null) trace(n);\n"
     "function f(s:String):void { var unset:int; trace(unset, s === 1); }\n",
     ""},
};

// Runs both tests of the fixture for each row, so a new row is checked in strict and loose mode
// without further code.
INSTANTIATE_TEST_SUITE_P(Cases, StrictModeTest, ::testing::ValuesIn(kStrictCases),
                         [](const ::testing::TestParamInfo<StrictCase>& info) { return info.param.name; });

// Programs compiled with a library block (as by -L): what the block declares is checked as a source's
// declarations would be. The library compiles without diagnostics.
struct LibraryCase {
  // Names the test instance, under the same rules as in the table above.
  const char* name;
  // Source of the library, compiled first and on its own. It must give no warnings either, since
  // its diagnostics are compared with the empty string.
  const char* library;
  // The program that imports the library. It sees the library as a compiled block and never as
  // source text.
  const char* source;
  // Positions refer to `source`. The library's text bears the same file name, but its diagnostics
  // are checked apart and are not in here.
  const char* diagnostics;
};

// Adds the step that turns the row's library source into a block.
class StrictModeWithLibraryTest : public ::testing::TestWithParam<LibraryCase> {
 protected:
  // Can be static because `GetParam()` is static too; it is valid only while a parameterized test
  // is running.
  static block::Block libraryBlock() {
    const Compiled library = compileAgainstBuiltin(GetParam().library, true);
    // Not an ASSERT, which could not be used in a function that returns a block. A broken library
    // is reported here and the test goes on.
    EXPECT_EQ(library.errors, "");
    // Falls back to an empty block, so a library that failed to compile does not lead to reading
    // an empty optional.
    return library.block.value_or(block::Block{});
  }
};

// Compiles the program twice against one library block, strict and loose, and so joins what the
// two tests of the table without libraries do separately.
TEST_P(StrictModeWithLibraryTest, ReportsExactlyTheseDiagnostics) {
  // Held in a local because both compiles below take its address.
  const block::Block library = libraryBlock();
  const Compiled compiled = compileAgainstBuiltin(GetParam().source, true, &library);
  EXPECT_EQ(compiled.errors, GetParam().diagnostics);
  // Loose mode must accept the program with the same library, even where the strict compile
  // reports errors.
  const Compiled loose = compileAgainstBuiltin(GetParam().source, false, &library);
  ASSERT_TRUE(loose.block.has_value()) << loose.errors;
  // A row with errors has no strict block, so the dumps are compared just for programs that pass
  // both ways.
  if (compiled.block) {
    EXPECT_EQ(compiled.dump(), loose.dump());
  }
}

// `Thing(a:int, b:String = "")` must come back from the block as one to two arguments,
// `Loose(...parts)` without an upper limit, and `Plain`, which declares no constructor, as none.
// `Derived` takes none although its base needs one: a constructor's parameters are not inherited.
// Types from the library appear under their full name, as in 'lib.Spot', and `NAMES[0]` has the
// vector's element type, String. `Settable` adds a setter to the getter it inherits, so `s.level =
// 5` is accepted while `g.level = 2` is not.
const LibraryCase kLibraryCases[] = {
    {"ConstructorArguments",
     "package lib {\n"
     "  public class Thing { public function Thing(a:int, b:String = \"\") {} }\n"
     "  public class Plain {}\n"
     "  public class Loose { public function Loose(...parts) {} }\n"
     "  public class Derived extends Thing { public function Derived() { super(1); } }\n"
     "}\n",
     "import lib.*;\n"
     "new Thing(); new Thing(1); new Thing(1, \"b\"); new Thing(1, \"b\", 3); new Thing(\"1\");\n"
     "new Plain(); new Plain(1); new Loose(); new Loose(1, 2, 3); new Derived(); new Derived(1);\n"
     "class Mine extends Thing { public function Mine() { super(1); } } new Mine(2);\n",
     "test.ls:2:1: error: [L1104] 'Thing' expects at least 1 argument(s), 0 given\n"
     "test.ls:2:47: error: [L1105] 'Thing' expects at most 2 argument(s), 3 given\n"
     "test.ls:2:79: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:3:14: error: [L1105] 'Plain' expects at most 0 argument(s), 1 given\n"
     "test.ls:3:76: error: [L1105] 'Derived' expects at most 0 argument(s), 1 given\n"
     "test.ls:4:67: error: [L1105] 'Mine' expects at most 0 argument(s), 1 given\n"},
    {"PackageVariablesAreTyped",
     "package lib {\n"
     "  public var count:int = 0;\n"
     "  public const NAMES:Vector.<String> = new Vector.<String>();\n"
     "  public var origin:Spot = null;\n"
     "  public class Spot { public var x:Number; }\n"
     "}\n",
     "import lib.*;\n"
     "var a:String = count; var b:int = lib.count; var c:int = NAMES; var d:int = NAMES[0];\n"
     "var e:String = origin; var f:Number = origin.x; var g:String = lib.origin.x; origin.y = 1;\n",
     "test.ls:2:16: error: [L1101] implicit coercion of a value of type 'int' to the unrelated type 'String'\n"
     "test.ls:2:58: error: [L1101] implicit coercion of a value of type 'Vector.<String>' to the unrelated type 'int'\n"
     "test.ls:2:82: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
     "test.ls:3:16: error: [L1101] implicit coercion of a value of type 'lib.Spot' to the unrelated type 'String'\n"
     "test.ls:3:74: error: [L1101] implicit coercion of a value of type 'Number' to the unrelated type 'String'\n"
     "test.ls:3:85: error: [L1102] 'y' is not declared by sealed class 'lib.Spot' or its bases\n"},
    {"ReadOnlyAccessors",
     "package lib {\n"
     "  public class Gauge {\n"
     "    public function get level():int { return 1; }\n"
     "    public function get both():int { return 1; } public function set both(v:int):void {}\n"
     "    public static function get total():int { return 1; }\n"
     "  }\n"
     "  public class Settable extends Gauge { public function set level(v:int):void {} }\n"
     "}\n",
     "import lib.*;\n"
     "var g:Gauge = new Gauge(); g.level = 2; g.both = 3; Gauge.total = 4; g.level++; g.level += 1;\n"
     "var s:Settable = new Settable(); s.level = 5;\n"
     "class Mine extends Gauge { public function reset():void { level = 0; this.level = 0; both = 0; } }\n",
     "test.ls:2:29: error: [L1108] 'level' has a getter and no setter and cannot be assigned to\n"
     "test.ls:2:58: error: [L1108] 'total' has a getter and no setter and cannot be assigned to\n"
     "test.ls:2:71: error: [L1108] 'level' has a getter and no setter and cannot be assigned to\n"
     "test.ls:2:82: error: [L1108] 'level' has a getter and no setter and cannot be assigned to\n"
     "test.ls:4:59: error: [L1108] 'level' has a getter and no setter and cannot be assigned to\n"
     "test.ls:4:74: error: [L1108] 'level' has a getter and no setter and cannot be assigned to\n"},
};

// The prefix is the same as for the other table; the fixture's name keeps the two sets of tests
// apart.
INSTANTIATE_TEST_SUITE_P(Cases, StrictModeWithLibraryTest, ::testing::ValuesIn(kLibraryCases),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) { return info.param.name; });

// The closing entry counts towards the limit. With a limit of 3 and four wrong lines, the first
// two errors are reported as usual, the third is replaced by L1408 at its own position, 3:13, and
// the fourth does not appear.
TEST(StrictModeLimits, MaxErrorsStopsTheReportWithOneLastEntry) {
  Compiler compiler;
  compiler.setMaxErrors(3);
  // Four independent errors, one on each line, so the position of the last entry shows exactly
  // where the report stopped.
  compiler.addSource("test.ls", "var a:int = \"1\";\nvar b:int = \"2\";\nvar c:int = \"3\";\nvar d:int = \"4\";\n");
  compiler.addDependency(builtinBlock());
  // Cutting the report short must not turn the failure into a success: there is still no block.
  EXPECT_FALSE(compiler.compile().has_value());
  EXPECT_EQ(compiler.errors(),
            "test.ls:1:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "test.ls:2:13: error: [L1101] implicit coercion of a value of type 'String' to the unrelated type 'int'\n"
            "test.ls:3:13: error: [L1408] too many errors; stopping here\n");
}

// Checks `report()`, which follows each diagnostic of `errors()` with the source line, indented by
// two spaces, and a caret under the column.
TEST(StrictModeLimits, TheReportShowsTheSourceLineWithACaret) {
  Compiler compiler;
  // The second line is built to upset the column count. Its tab and its `é` each count as one
  // column, although `é` takes two bytes in UTF-8, so the `+` is at column 19; counting bytes
  // would give 20. The first line is correct and must not show up, and the third adds a warning
  // after the error.
  compiler.addSource("test.ls", "var ok:int = 1;\n\tvar n:int = \"é1\" + \"\";\nvar m:int = 1; if (m == null) {}\n");
  compiler.addDependency(builtinBlock());
  EXPECT_FALSE(compiler.compile().has_value());
  // The caret line repeats the tab of the source line and then has 17 spaces for columns 2 to 18,
  // so the caret stays under the `+` whatever the tab width. In the last entry, without a tab, 21
  // spaces after the indent lead to column 22, the `==`.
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
