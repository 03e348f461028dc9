// Programs the compiler must refuse, with the exact diagnostics it gives: file, line,
// column and message, sorted by position.

#include <gtest/gtest.h>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

struct BadSource {
  const char* name;
  const char* source;
  const char* errors;
};

class CompileErrorTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(CompileErrorTest, ReportsEveryErrorWithItsPosition) {
  const Compiled compiled = compileSource(GetParam().source);
  EXPECT_FALSE(compiled.block.has_value());
  EXPECT_EQ(compiled.errors, GetParam().errors);
}

const BadSource kBadSources[] = {
    {"UnknownType", "var x:Nope;\nfunction f(a:Missing):void {}\n",
     "test.ls:1:7: error: type 'Nope' was not found\n"
     "test.ls:2:14: error: type 'Missing' was not found\n"},
    {"UnknownImport", "package p { import q.Gone; }\n", "test.ls:1:13: error: definition 'q.Gone' was not found\n"},
    {"FinalBase", "final class A {}\nclass B extends A {}\n",
     "test.ls:2:17: error: class 'B' cannot extend final class 'A'\n"},
    {"ExtendsInterface", "interface I {}\nclass B extends I {}\n",
     "test.ls:2:17: error: class 'B' cannot extend interface 'I'\n"},
    {"ImplementsClass", "class A {}\nclass B implements A {}\n", "test.ls:2:20: error: 'A' is not an interface\n"},
    {"MissingOverride", "class A { public function f():void {} }\nclass B extends A { public function f():void {} }\n",
     "test.ls:2:21: error: 'f' needs 'override' to replace the method of a base class\n"},
    {"OverrideOfNothing", "class A { override public function f():void {} }\n",
     "test.ls:1:11: error: 'f' overrides nothing in a base class\n"},
    {"FinalMethod",
     "class A { public final function f():void {} }\nclass B extends A { override public function f():void {} }\n",
     "test.ls:2:21: error: 'f' cannot override a final method\n"},
    {"IncompatibleOverride",
     "class A { public function f(a:int):void {} }\nclass B extends A { override public function f(a:String):void {} "
     "}\n",
     "test.ls:2:21: error: 'f' is an incompatible override\n"},
    {"VariableOverVariable", "class A { public var v:int; }\nclass B extends A { public var v:int; }\n",
     "test.ls:2:32: error: 'v' conflicts with an inherited definition\n"},
    {"UnimplementedInterface", "interface I { function f():void; }\nclass C implements I {}\n",
     "test.ls:2:1: error: class 'C' does not implement 'f' of interface 'I'\n"},
    {"InterfaceSignature",
     "interface I { function f():void; }\nclass C implements I { public function f():int { return 1; } }\n",
     "test.ls:2:24: error: 'f' does not match its declaration in interface 'I'\n"},
    {"DuplicateMember", "class A { var x:int; function x():void {} }\n",
     "test.ls:1:22: error: 'x' is already defined in class 'A'\n"},
    {"DuplicateDefinition", "class A {}\nclass A {}\n", "test.ls:2:1: error: 'A' is already defined\n"},
    {"Cycle", "class A extends B {}\nclass B extends A {}\n", "test.ls:1:1: error: class 'A' inherits from itself\n"},
    {"NonConstantDefault", "function f(a:int = g()):void {}\nfunction g():int { return 1; }\n",
     "test.ls:1:21: error: the default value of 'a' must be a constant\n"},
    {"DefaultOfWrongType", "function f(a:int = 1.5, b:Boolean = null):void {}\n",
     "test.ls:1:20: error: the default value of 'a' does not fit its type\n"
     "test.ls:1:37: error: the default value of 'b' does not fit its type\n"},
    {"SuperOutsideClass", "function f():void { super.x(); }\n",
     "test.ls:1:21: error: 'super' can only be used in the methods of a class with a base class\n"},
    {"SuperCallInMethod", "class A { function f():void { super(); } }\n",
     "test.ls:1:31: error: 'super()' can only be called in the constructor of a class with a base class\n"},
    {"ValueFromVoid", "function f():void { return 1; }\n",
     "test.ls:1:28: error: a function returning void cannot return a value\n"},
    {"TwoConstructors", "class A { function A() {} function A(x:int) {} }\n",
     "test.ls:1:27: error: class 'A' has two constructors\n"},
    {"NotANamespace", "var ns:int;\nclass A { ns var x:int; }\n", "test.ls:2:11: error: 'ns' is not a namespace\n"},
    {"AssignmentToConstants",
     "const K:int = 1;\nclass A { static const S:int = 2; function m():void {} function f():void { K = 2; S++; m = "
     "null; } }\n",
     "test.ls:2:76: error: 'K' is a constant and cannot be assigned to\n"
     "test.ls:2:83: error: 'S' is a constant and cannot be assigned to\n"
     "test.ls:2:88: error: 'm' is a method and cannot be assigned to\n"},
    {"AssignmentToOwnName", "var f = function g():void { g = null; g++; };\n",
     "test.ls:1:29: error: 'g' names the function expression itself and cannot be assigned to\n"
     "test.ls:1:39: error: 'g' names the function expression itself and cannot be assigned to\n"},
    {"MethodWithoutBody", "class A { function f():void; }\n", "test.ls:1:11: error: function 'f' needs a body\n"},
};

INSTANTIATE_TEST_SUITE_P(BadSources, CompileErrorTest, ::testing::ValuesIn(kBadSources),
                         [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.name; });

TEST(CompileErrorTest, ManifestMustNameDefinedClassesInDependencyOrder) {
  const Compiled compiled =
      compileSources({{"test.ls", "package { class A {}\nclass B extends A {} }\n"}}, {}, {"B", "A", "Missing"});
  EXPECT_EQ(compiled.errors,
            "test.manifest:1:1: error: the manifest lists class 'B' before 'A', which it depends on\n"
            "test.manifest:1:1: error: the manifest names class 'Missing', which no source defines\n");
}

TEST(CompileErrorTest, UndeclaredNamesAreErrorsWithOrWithoutTheBuiltinDeclarations) {
  // `typeof` and `with` look their names up when the code runs; every other name must be declared.
  const char* program =
      "function f(o:Object):* { trace(typeof missing, nowhere); with (o) { return anything; } }\n";
  const Compiled declared =
      compileSources({{"builtin.ls", "package { public class Object {} public native function trace(...rest):void; }\n"},
                      {"test.ls", program}});
  EXPECT_EQ(declared.errors, "test.ls:1:48: error: 'nowhere' is not defined\n");
  // Against no block at all.
  Compiler bare;
  bare.addSource("test.ls", program);
  EXPECT_FALSE(bare.compile().has_value());
  EXPECT_EQ(bare.errors(),
            "test.ls:1:26: error: 'trace' is not defined\ntest.ls:1:48: error: 'nowhere' is not defined\n");
}

TEST(CompileErrorTest, SyntaxErrorsOfEveryFileAreReported) {
  const Compiled compiled = compileSources({{"one.ls", "var a = ;\n"}, {"two.ls", "class {\n"}});
  EXPECT_FALSE(compiled.block.has_value());
  EXPECT_NE(compiled.errors.find("one.ls:1:9: error:"), std::string::npos) << compiled.errors;
  EXPECT_NE(compiled.errors.find("two.ls:1:"), std::string::npos) << compiled.errors;
}

}  // namespace
}  // namespace lsc::compiler::testing
