// Programs the compiler must refuse, with the exact diagnostics it gives: file, line,
// column and message, sorted by position.

#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

// Compiles small faulty programs and compares the error text as one whole string, so codes,
// wording, columns and order are all fixed here. Rows of the table run through compileSource,
// which names the file test.ls and adds the runner's `trace` declaration. Tests that need several
// files, a manifest or no dependency at all stand below the table and go through compileSources or
// a Compiler of their own. Only the syntax error test looks for parts of the text instead of
// comparing it whole.
struct BadSource {
  // Becomes the last part of the test's name through the generator below, so it must be unique in
  // the table and hold only characters gtest accepts in names.
  const char* name;
  const char* source;
  // The whole text expected, each diagnostic closed by a newline; one extra or missing error fails
  // the row.
  const char* errors;
};

// Holds no state. The plain TESTs below share only the name: their suite is CompileErrorTest,
// while the table's runs as BadSources/CompileErrorTest.
class CompileErrorTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(CompileErrorTest, ReportsEveryErrorWithItsPosition) {
  const Compiled compiled = compileSource(GetParam().source);
  // An error must leave no block at all; the text comparison alone would let through a compiler
  // that complains and still gives output.
  EXPECT_FALSE(compiled.block.has_value());
  EXPECT_EQ(compiled.errors, GetParam().errors);
}

// Lines and columns count from 1, and the column depends on the kind of error. A clashing variable
// is marked at its name: in VariableOverVariable, `class B extends A { ` fills columns 1 to 20 and
// `public var ` 21 to 31, giving 2:32. A bad override is marked at its first modifier, hence 2:21
// in MissingOverride. The call `g()` in NonConstantDefault starts at column 20 but is marked at
// its parenthesis, 1:21. Cycle expects one error for the pair of classes. Changing the spacing of
// a source moves these numbers.
const BadSource kBadSources[] = {
    {"UnknownType", "var x:Nope;\nfunction f(a:Missing):void {}\n",
     "test.ls:1:7: error: [L1353] type 'Nope' was not found\n"
     "test.ls:2:14: error: [L1353] type 'Missing' was not found\n"},
    {"UnknownImport", "package p { import q.Gone; }\n", "test.ls:1:13: error: [L1360] definition 'q.Gone' was not found\n"},
    {"FinalBase", "final class A {}\nclass B extends A {}\n",
     "test.ls:2:17: error: [L1358] class 'B' cannot extend final class 'A'\n"},
    {"ExtendsInterface", "interface I {}\nclass B extends I {}\n",
     "test.ls:2:17: error: [L1357] class 'B' cannot extend interface 'I'\n"},
    {"ImplementsClass", "class A {}\nclass B implements A {}\n", "test.ls:2:20: error: [L1359] 'A' is not an interface\n"},
    {"MissingOverride", "class A { public function f():void {} }\nclass B extends A { public function f():void {} }\n",
     "test.ls:2:21: error: [L1307] 'f' needs 'override' to replace the method of a base class\n"},
    {"MissingOverrideOfAFileMember", "class A { function f():void {} }\nclass B extends A { function f():void {} }\n",
     "test.ls:2:21: error: [L1307] 'f' needs 'override' to replace the method of a base class\n"},
    {"OverrideOfNothing", "class A { override public function f():void {} }\n",
     "test.ls:1:11: error: [L1304] 'f' overrides nothing in a base class\n"},
    {"FinalMethod",
     "class A { public final function f():void {} }\nclass B extends A { override public function f():void {} }\n",
     "test.ls:2:21: error: [L1308] 'f' cannot override a final method\n"},
    {"IncompatibleOverride",
     "class A { public function f(a:int):void {} }\nclass B extends A { override public function f(a:String):void {} "
     "}\n",
     "test.ls:2:21: error: [L1309] 'f' is an incompatible override\n"},
    {"VariableOverVariable", "class A { public var v:int; }\nclass B extends A { public var v:int; }\n",
     "test.ls:2:32: error: [L1303] 'v' conflicts with an inherited definition\n"},
    {"VariableOverAFileVariable", "class A { var v:int; }\nclass B extends A { var v:int; }\n",
     "test.ls:2:25: error: [L1303] 'v' conflicts with an inherited definition\n"},
    {"UnimplementedInterface", "interface I { function f():void; }\nclass C implements I {}\n",
     "test.ls:2:1: error: [L1310] class 'C' does not implement 'f' of interface 'I'\n"},
    {"InterfaceSignature",
     "interface I { function f():void; }\nclass C implements I { public function f():int { return 1; } }\n",
     "test.ls:2:24: error: [L1311] 'f' does not match its declaration in interface 'I'\n"},
    {"DuplicateMember", "class A { var x:int; function x():void {} }\n",
     "test.ls:1:22: error: [L1325] 'x' is already defined in class 'A'\n"},
    {"DuplicateDefinition", "class A {}\nclass A {}\n", "test.ls:2:1: error: [L1314] 'A' is already defined\n"},
    {"Cycle", "class A extends B {}\nclass B extends A {}\n", "test.ls:1:1: error: [L1301] class 'A' inherits from itself\n"},
    {"NonConstantDefault", "function f(a:int = g()):void {}\nfunction g():int { return 1; }\n",
     "test.ls:1:21: error: [L1329] the default value of 'a' must be a constant\n"},
    {"DefaultOfWrongType", "function f(a:int = 1.5, b:Boolean = null):void {}\n",
     "test.ls:1:20: error: [L1330] the default value of 'a' does not fit its type\n"
     "test.ls:1:37: error: [L1330] the default value of 'b' does not fit its type\n"},
    {"SuperOutsideClass", "function f():void { super.x(); }\n",
     "test.ls:1:21: error: [L1339] 'super' can only be used in the methods of a class with a base class\n"},
    {"SuperCallInMethod", "class A { function f():void { super(); } }\n",
     "test.ls:1:31: error: [L1340] 'super()' can only be called in the constructor of a class with a base class\n"},
    {"ValueFromVoid", "function f():void { return 1; }\n",
     "test.ls:1:28: error: [L1350] a function returning void cannot return a value\n"},
    {"TwoConstructors", "class A { function A() {} function A(x:int) {} }\n",
     "test.ls:1:27: error: [L1321] class 'A' has two constructors\n"},
    {"NotANamespace", "var ns:int;\nclass A { ns var x:int; }\n", "test.ls:2:11: error: [L1319] 'ns' is not a namespace\n"},
    {"AssignmentToConstants",
     "const K:int = 1;\nclass A { static const S:int = 2; function m():void {} function f():void { K = 2; S++; m = "
     "null; } }\n",
     "test.ls:2:76: error: [L1343] 'K' is a constant and cannot be assigned to\n"
     "test.ls:2:83: error: [L1343] 'S' is a constant and cannot be assigned to\n"
     "test.ls:2:88: error: [L1344] 'm' is a method and cannot be assigned to\n"},
    {"AssignmentToOwnName", "var f = function g():void { g = null; g++; };\n",
     "test.ls:1:29: error: [L1342] 'g' names the function expression itself and cannot be assigned to\n"
     "test.ls:1:39: error: [L1342] 'g' names the function expression itself and cannot be assigned to\n"},
    {"MethodWithoutBody", "class A { function f():void; }\n", "test.ls:1:11: error: [L1026] function 'f' needs a body\n"},
};

INSTANTIATE_TEST_SUITE_P(BadSources, CompileErrorTest, ::testing::ValuesIn(kBadSources),
                         [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.name; });

// B extends A, so a correct list would put A first; `Missing` matches no class in the source.
TEST(CompileErrorTest, ManifestMustNameDefinedClassesInDependencyOrder) {
  const Compiled compiled =
      compileSources({{"test.ls", "package { class A {}\nclass B extends A {} }\n"}}, {}, {"B", "A", "Missing"});
  // Both errors sit at 1:1 of the manifest, so this text also fixes the order of errors that share
  // a position.
  EXPECT_EQ(compiled.errors,
            "test.manifest:1:1: error: [L1403] the manifest lists class 'B' before 'A', which it depends on\n"
            "test.manifest:1:1: error: [L1401] the manifest names class 'Missing', which no source defines\n");
}

TEST(CompileErrorTest, UndeclaredNamesAreErrorsWithOrWithoutTheBuiltinDeclarations) {
  // `typeof` and `with` look their names up when the code runs; every other name must be declared.
  const char* program =
      "function f(o:Object):* { trace(typeof missing, nowhere); with (o) { return anything; } }\n";
  const Compiled declared =
      compileSources({{"builtin.ls", "package { public class Object {} public native function trace(...rest):void; }\n"},
                      {"test.ls", program}});
  // `missing` is the operand of `typeof` and `anything` stands inside `with`, so only `nowhere` is
  // left. Its column follows from the text before it: the function heading takes 25 columns,
  // `trace(` 26 to 31 and `typeof missing, ` 32 to 47.
  EXPECT_EQ(declared.errors, "test.ls:1:48: error: [L1332] 'nowhere' is not defined\n");
  // Against no block at all.
  Compiler bare;
  // compileSources would add the runner's block, which declares `trace`, so this case drives a
  // Compiler directly.
  bare.addSource("test.ls", program);
  EXPECT_FALSE(bare.compile().has_value());
  // `trace` now fails too, at column 26, while the parameter type `Object` is accepted though
  // nothing declares it.
  EXPECT_EQ(bare.errors(),
            "test.ls:1:26: error: [L1332] 'trace' is not defined\ntest.ls:1:48: error: [L1332] 'nowhere' is not defined\n");
}

// An error in the first file must not keep the second from being parsed and reported.
TEST(CompileErrorTest, SyntaxErrorsOfEveryFileAreReported) {
  const Compiled compiled = compileSources({{"one.ls", "var a = ;\n"}, {"two.ls", "class {\n"}});
  EXPECT_FALSE(compiled.block.has_value());
  // Column 9 is the `;` that stands where a value is needed. Matching only the start of the
  // diagnostic leaves its wording free.
  EXPECT_NE(compiled.errors.find("one.ls:1:9: error:"), std::string::npos) << compiled.errors;
  EXPECT_NE(compiled.errors.find("two.ls:1:"), std::string::npos) << compiled.errors;
}

}  // namespace
}  // namespace lsc::compiler::testing
