// The code of typed vectors and XML: each case returns one expression from a script function
// and compares the instructions between the prologue and the return; filters, the default XML
// namespace and the pool forms of vector types are checked on their own.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TestPaths.h"
#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tests/support/GoldenFile.h"

namespace lsc::compiler::testing {
namespace {

// The fixture holds no state of its own. Each ExpressionCase in the table below runs as a separate
// test, so one wrong instruction list doesn't hide the others.
class VectorAndXmlCodegenTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(VectorAndXmlCodegenTest, EmitsTheExpectedInstructions) {
  // The parameter order fixes the registers that the table expects: x is 1, n is 2, v is 3 and o
  // is 4, which leaves 5 as the first free one. AssignAttribute relies on this for its temporary.
  // Registers up to 3 print in the short form, as getlocal3, and later ones with an operand, as
  // getlocal 4. The constant value of ns lets x.ns::item be named urn:n::item at compile time,
  // while x.o::item has to push o first.
  expectExpressionCode("namespace ns = \"urn:n\";\n", "x:XML, n:String, v:Vector.<int>, o:*", GetParam());
}

// Each row gives the test name, the expression and its instructions. Bare operands, such as those
// of constructprop and getdescendants, are pool indices, so a name added earlier to the pool
// shifts them. A vector literal constructs the vector with its length, then stores by index: for
// new <int>[7, n] the length is 2 and the stores go to 0 and 1. An assignment used as a value
// keeps a copy in register 5, because setproperty consumes the one on the stack. Embedded XML
// values are converted by position: convert_s for a tag name, esc_xattr in an attribute, esc_xelem
// in content.
const ExpressionCase kVectorAndXmlExpressions[] = {
    // getlex operands are pool indices in the dump: 7 is __LS3__.vec::Vector, 6 is int.
    {"TypeApplication", "Vector.<int>", {"getlex 7", "getlex 6", "applytype 1"}},
    // A parameter that names a variable applies the variable's value at run time.
    {"ApplicationToAVariable", "Vector.<o>", {"getlex 7", "getlocal 4", "applytype 1"}},
    {"AnyElements", "new Vector.<*>(4, true)", {"getlex 7", "pushnull", "applytype 1", "pushbyte 4", "pushtrue", "construct 2"}},
    {"NestedApplication",
     "new Vector.<Vector.<int>>()",
     {"getlex 7", "getlex 7", "getlex 6", "applytype 1", "applytype 1", "construct 0"}},
    {"VectorLiteral",
     "new <int>[7, n]",
     {"getlex 7", "getlex 6", "applytype 1", "pushbyte 2", "construct 1", "dup", "pushbyte 0", "pushbyte 7",
      "setproperty {public}::[]", "dup", "pushbyte 1", "getlocal2", "setproperty {public}::[]"}},
    {"IsVectorType", "o is Vector.<int>", {"getlocal 4", "istype __LS3__.vec::Vector"}},
    {"VectorElement", "v[0]", {"getlocal3", "pushbyte 0", "getproperty {public}::[]"}},
    {"ConstantXml", "<a b=\"1\">t</a>", {"findpropstrict XML", "pushstring \"<a b=\"1\">t</a>\"", "constructprop 4 1"}},
    {"XmlWithEmbeddedValues",
     "<{n} a={n}>{x}</{n}>",
     {"findpropstrict XML", "pushstring \"<\"", "getlocal2", "convert_s", "add", "pushstring \" a=\"\"", "add",
      "getlocal2", "esc_xattr", "add", "pushstring \"\">\"", "add", "getlocal1", "esc_xelem", "add",
      "pushstring \"</\"", "add", "getlocal2", "convert_s", "add", "pushstring \">\"", "add", "constructprop 4 1"}},
    {"XmlList", "<><a/><b/></>", {"findpropstrict XMLList", "pushstring \"<a/><b/>\"", "constructprop 9 1"}},
    {"Attribute", "x.@id", {"getlocal1", "getproperty @{public,file0}::id"}},
    {"AttributeWildcard", "x.@*", {"getlocal1", "getproperty @*::*"}},
    {"ComputedAttribute", "x.@[n]", {"getlocal1", "getlocal2", "getproperty @{public,file0}::[]"}},
    {"QualifiedAttribute", "x.@ns::id", {"getlocal1", "getproperty urn:n::@id"}},
    {"ChildWildcard", "x.*", {"getlocal1", "getproperty *::*"}},
    {"AnyNamespace", "x.*::item", {"getlocal1", "getproperty *::item"}},
    {"KnownNamespace", "x.ns::item", {"getlocal1", "getproperty urn:n::item"}},
    {"RuntimeNamespace", "x.o::item", {"getlocal1", "getlocal 4", "getproperty []::item"}},
    {"Descendants", "x..item", {"getlocal1", "getdescendants 9"}},
    {"DescendantAttributes", "x..@id", {"getlocal1", "getdescendants 9"}},
    {"DeleteAttribute", "delete x.@a", {"getlocal1", "deleteproperty @{public,file0}::a"}},
    {"AssignAttribute",
     "x.@a = n",
     {"getlocal1", "getlocal2", "dup", "setlocal 5", "setproperty @{public,file0}::a", "getlocal 5", "kill 5"}},
};

// The case name becomes the end of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Expressions, VectorAndXmlCodegenTest, ::testing::ValuesIn(kVectorAndXmlExpressions),
                         [](const ::testing::TestParamInfo<ExpressionCase>& info) { return info.param.name; });

// Follows the pool indices of a signature down to strings, to show that a vector annotation is
// stored as a TypeName entry with a base and parameters.
TEST(VectorTypes, AnnotationsAreTypeApplicationsOfTheGenericVector) {
  const Compiled compiled = compileSource(
      "function f(a:Vector.<int>, b:Vector.<*>):Vector.<Vector.<String>> { var c:Vector.<Number> = null; return null; }");
  // The block is dereferenced right after this, so a failed compilation has to end the test here,
  // with the compiler's errors in the message.
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  const block::Block& block = *compiled.block;
  // The script initialiser takes the first place in the method list, and f is the only function in
  // the source, so its signature is the last one.
  const block::MethodSignature& f = block.methods.back();
  ASSERT_EQ(f.parameterTypes.size(), 2u);
  const auto& names = block.pools.multinames;
  auto text = [&](std::uint32_t index) { return block.pools.strings[names[index].name]; };
  // A namespace is one step further away than a name: multiname to namespace entry, then to the
  // string with its URI.
  auto uri = [&](std::uint32_t index) { return block.pools.strings[block.pools.namespaces[names[index].ns].name]; };
  const block::Multiname& a = names[f.parameterTypes[0]];
  // The base and the parameters are read next and belong to this kind of entry, so another kind
  // stops the test.
  ASSERT_EQ(a.kind, block::ConstantKind::TypeName);
  EXPECT_EQ(text(a.base), "Vector");
  EXPECT_EQ(uri(a.base), "__LS3__.vec");
  ASSERT_EQ(a.parameters.size(), 1u);
  EXPECT_EQ(text(a.parameters[0]), "int");
  // Vector.<*> applies the any type: parameter index 0.
  EXPECT_EQ(names[f.parameterTypes[1]].parameters, std::vector<std::uint32_t>{0});
  // In Vector.<Vector.<String>> the parameter of the outer application is the index of another
  // TypeName entry, not of a plain name.
  const block::Multiname& result = names[f.returnType];
  ASSERT_EQ(result.kind, block::ConstantKind::TypeName);
  EXPECT_EQ(names[result.parameters[0]].kind, block::ConstantKind::TypeName);
  // The local's type is coerced to by name.
  const std::vector<std::string> code = compiled.body("file0::f");
  // The dump shows only the base name of an applied type, so this line would read the same for
  // another element type than Number.
  EXPECT_NE(std::find(code.begin(), code.end(), "coerce __LS3__.vec::Vector"), code.end());
  EXPECT_EQ(roundTripFailure(block), "");
}

TEST(VectorTypes, MembersComeFromTheDeclaredSpecialisation) {
  // The generic Vector is declared without members and only Vector$int has length. The lookup can
  // therefore succeed only if Vector.<int> is resolved to that specialisation.
  const char* builtins =
      "package { public dynamic class Object {} public dynamic class Class {} public class int {} public class uint {}\n"
      "  public class Number {} public class String {} public class Boolean {} public class Function {}\n"
      "  public class Array {} public class Namespace {} }\n"
      "package __LS3__.vec { public final class Vector {}\n"
      "  internal final dynamic class Vector$int { public native function get length():uint; } }\n";
  // The position in this list numbers the files: test.ls comes second, which is why the function
  // is looked up as file1::f and not file0::f.
  const Compiled compiled = compileSources(
      {{"builtins.ls", builtins}, {"test.ls", "function f(v:Vector.<int>):uint { return v.length; }"}});
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  const std::vector<std::string> code = compiled.body("file1::f");
  // length is the declared public getter, named exactly.
  EXPECT_NE(std::find(code.begin(), code.end(), "getproperty length"), code.end());
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

// Checks the whole loop of a filter. Register 4 holds the checked items, 5 the iteration index, 6
// the result list, 7 the number of matches and 8 the current item. The loop is entered at its
// test, hasnext2. Each item is pushed as a scope for the predicate and popped before the branch,
// so both outcomes go on with the same scope depth. A match is stored at the index in register 7,
// which starts at 0 and is then incremented.
TEST(XmlCode, FilterEnumeratesTheItemsWithEachAsAScope) {
  const Compiled compiled = compileSource("function f(x:XML, n:String):* { return x.item.(@id == n); }");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  const std::vector<std::string> code = compiled.body("file0::f");
  // The locals live in an activation: the predicate finds them by name behind the item.
  const std::vector<std::string> expected = {
      "getlocal0", "pushscope", "newactivation", "dup", "setlocal3", "pushscope",
      "getscopeobject 1", "getlocal1", "setslot 1", "getscopeobject 1", "getlocal2", "setslot 2",
      "getscopeobject 1", "getslot 1", "getproperty {public,file0}::item", "checkfilter", "coerce_a", "setlocal 4",
      "pushbyte 0", "setlocal 5", "pushbyte 0", "setlocal 7", "findpropstrict XMLList", "pushstring \"\"",
      "constructprop 7 1", "setlocal 6", "jump 77", "label", "getlocal 4", "getlocal 5", "nextvalue", "dup",
      "setlocal 8", "pushwith", "getlex 8", "getlex 9", "equals", "popscope", "iffalse 77", "getlocal 6",
      "getlocal 7", "getlocal 8", "setproperty {public}::[]", "inclocal_i 7", "hasnext2 4 5", "iftrue 47",
      "getlocal 6", "kill 8", "kill 7", "kill 6", "kill 5", "kill 4", "returnvalue"};
  // Branch operands are byte offsets, not instruction counts: 47 is the label and 77 is hasnext2.
  // A change in the size of an earlier instruction moves both.
  EXPECT_EQ(code, expected);
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
}

// f sets a constant namespace, g one known only at run time, and h sets none, to show that the
// flag isn't given to every method.
TEST(XmlCode, DefaultXmlNamespaceSetsTheMethodFlag) {
  const Compiled compiled = compileSource(
      "function f():void { default xml namespace = \"urn:a\"; }\n"
      "function g(ns:*):void { default xml namespace = ns; }\n"
      "function h():void {}\n");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  const block::Block& block = *compiled.block;
  std::vector<std::uint8_t> flags;
  for (const block::MethodSignature& method : block.methods) {
    // The mask drops the other flag bits, so a change to those doesn't affect this test.
    flags.push_back(method.flags & block::method_flags::kSetDxns);
  }
  // The script initialiser, then f, g and h.
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, block::method_flags::kSetDxns, block::method_flags::kSetDxns, 0}));
  // The constant form carries a string pool index in the instruction, while dxnslate in g takes
  // the value from the stack.
  EXPECT_EQ(compiled.body("file0::f"), (std::vector<std::string>{"getlocal0", "pushscope", "dxns 5", "returnvoid"}));
  EXPECT_EQ(compiled.body("file0::g"),
            (std::vector<std::string>{"getlocal0", "pushscope", "getlocal1", "dxnslate", "returnvoid"}));
  EXPECT_EQ(roundTripFailure(block), "");
}

// Combines in one class what the other tests check singly: a vector literal as a field
// initialiser, nested vectors, a filter over descendants inside for each, and an XML list with
// embedded values.
TEST(VectorAndXmlCode, SampleMatchesTheGoldenDump) {
  const Compiled compiled = compileSources({{"catalog.ls",
                                             "package shop {\n"
                                             "  public class Catalog {\n"
                                             "    public var prices:Vector.<Number> = new <Number>[1.5, 2];\n"
                                             "    public function cheap(feed:XML, limit:Number):XMLList {\n"
                                             "      default xml namespace = \"urn:shop\";\n"
                                             "      var rows:Vector.<Vector.<String>> = new Vector.<Vector.<String>>();\n"
                                             "      for each (var item:XML in feed..item.(@price < limit)) {\n"
                                             "        rows.push(new <String>[item.@id, item.*::name]);\n"
                                             "      }\n"
                                             "      return <><count n={rows.length}/>{feed.@*}</>.children();\n"
                                             "    }\n"
                                             "  }\n"
                                             "}\n"}});
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
  // The golden file is found next to this source through __FILE__, so the two have to be moved
  // together.
  lumio::testing::expectGoldenFile(lumio::testing::sourcePath(__FILE__).parent_path() / "VectorAndXml.golden.txt", compiled.dump());
}

TEST(VectorAndXmlErrors, AreReportedWithTheirPlace) {
  // The column depends on where the type stands. In an annotation the error for Array points at
  // the type name, column 7; in an expression it points at the ".<" after it, column 14, and has
  // another number. An unknown element type is reported at its own name in both forms.
  const struct {
    const char* source;
    const char* errors;
  } cases[] = {
      {"var a:Array.<int>;", "test.ls:1:7: error: [L1355] type 'Array' takes no type parameter\n"},
      {"var a = Array.<int>;", "test.ls:1:14: error: [L1351] 'Array' takes no type parameter\n"},
      {"var a:Vector.<Nothing>;", "test.ls:1:15: error: [L1353] type 'Nothing' was not found\n"},
      {"var a = new <Nothing>[];", "test.ls:1:14: error: [L1353] type 'Nothing' was not found\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.source);
    // The full text is compared, so a second error caused by the first one would fail the case
    // too.
    EXPECT_EQ(compileSource(row.source).errors, row.errors);
  }
}

}  // namespace
}  // namespace lsc::compiler::testing
