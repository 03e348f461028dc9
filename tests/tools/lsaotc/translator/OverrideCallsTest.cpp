// A closed block's call of a method that its classes override names every function the slot may
// hold: it compares the slot's code only with those inlined into callers, and calls the others
// through the slot's code at once, without a compare each nor a test that the code is compiled.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/lsaotc/translator/TypedSourceBlock.h"
#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/verify/OverriddenMethods.h"

namespace lsaotc {
namespace {

// Shape.area is overridden by a body inlined into callers (Square's) and by one with a loop that
// calls out, which stays out of line (Strip's); total calls area on shapes of every class.
constexpr const char* kShapesSource =
    "class Shape { public function area(scale:int):int { return 0; } }\n"
    "class Square extends Shape {\n"
    "  public var side:int = 3;\n"
    "  override public function area(scale:int):int { return side * side * scale; }\n"
    "}\n"
    "class Strip extends Shape {\n"
    "  public var cells:int = 4;\n"
    "  override public function area(scale:int):int { var t:int = 0; for (var i:int = 0; i < cells; i++) t += unit(scale); return t; }\n"
    "  public function unit(scale:int):int { return scale; }\n"
    "}\n"
    "class Sum {\n"
    "  public function total(shapes:Vector.<Shape>):int {\n"
    "    var t:int = 0;\n"
    "    for (var i:int = 0; i < shapes.length; i++) t += shapes[i].area(2);\n"
    "    return t;\n"
    "  }\n"
    "}\n"
    "var shapes:Vector.<Shape> = new Vector.<Shape>();\n"
    "shapes.push(new Shape()); shapes.push(new Square()); shapes.push(new Strip());\n"
    "var result:int = new Sum().total(shapes);\n";

TEST(OverrideCallsTest, AClosedBlockComparesOnlyTheOverridesInlinedIntoCallers) {
  TypedBlock typed = typedSourceBlock("shapes.ls", kShapesSource);
  ASSERT_TRUE(typed.block && typed.types);
  bindCallsOfClosedHierarchy(*typed.types);
  const BlockTranslation translation = translateBlock(*typed.block, typed.bytes, {"shapes", "", &*typed.types});
  const std::string& code = translation.source;
  const std::string total = definitionOf(code, functionOfMethod(*typed.block, "total"));
  ASSERT_FALSE(total.empty()) << code;
  // The slot holds Shape's, Square's or Strip's function: the call tests each against a constant that
  // says whether it is inlined, and otherwise calls through the slot's code.
  EXPECT_TRUE(containsText(total, "table->slotCode(")) << total;
  EXPECT_TRUE(containsText(total, "(code)(")) << total;
  EXPECT_FALSE(containsText(total, "compiledCode(callee)")) << total;
  EXPECT_FALSE(containsText(total, "callee->invoke(")) << total;
  std::size_t inlinedConstants = 0;
  for (std::size_t i = 0; i < typed.block->methods.size(); ++i) {
    if (typed.block->pools.strings.at(typed.block->methods[i].name) != "area") continue;
    const std::string function = "m" + std::to_string(i);
    EXPECT_TRUE(containsText(total, function + "_inlined && code == reinterpret_cast<uintptr_t>(&" + function + ")"))
        << function << "\n" << total;
    const bool loopCallsOut = containsText(definitionOf(code, function), "backEdge(vm, env);");
    EXPECT_TRUE(containsText(code, "constexpr bool " + function + "_inlined = " + (loopCallsOut ? "false" : "true") + ";\n"))
        << function << "\n" << code;
    ++inlinedConstants;
  }
  EXPECT_EQ(inlinedConstants, 3u);
}

// An open block's call (a later block may override the method again) keeps its tests.
TEST(OverrideCallsTest, AnOpenBlockKeepsTheTestThatTheCodeIsCompiled) {
  TypedBlock typed = typedSourceBlock("shapes.ls", kShapesSource);
  ASSERT_TRUE(typed.block && typed.types);
  const BlockTranslation translation = translateBlock(*typed.block, typed.bytes, {"shapes", "", &*typed.types});
  const std::string total = definitionOf(translation.source, functionOfMethod(*typed.block, "total"));
  ASSERT_FALSE(total.empty()) << translation.source;
  EXPECT_FALSE(containsText(total, "_inlined")) << total;
  EXPECT_TRUE(containsText(total, "callee->invoke(")) << total;
}

}  // namespace
}  // namespace lsaotc
