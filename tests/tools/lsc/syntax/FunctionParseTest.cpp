/*
 * Checks how function definitions and function expressions appear in the tree, and that break and
 * continue cannot reach out of a function body. The first two tests compare dumps, mostly in the
 * printer's default multi-line layout, so the indentation in the raw strings is part of the
 * expectation. The last one compares error text, including the exact position.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// A Param has a name, then a type, then a default value, and an underscore marks a slot left
// empty. A rest parameter differs only by its flag.
TEST(FunctionParse, ParametersDefaultsAndRest) {
    EXPECT_EQ(dumpDirective("function f(a, b:int = 2, c:String = \"x\", ...rest:Array):void {}"), R"-((FunctionDef f
  _
  (Function f
    (Params
      (Param a _ _)
      (Param b (TypeName int) (Number 2))
      (Param c (TypeName String) (String "x"))
      (Param rest {rest} (TypeName Array) _))
    (TypeName void)
    (Block))))-");
    EXPECT_EQ(dumpDirective("function g(...args) { return arguments.length + args.length; }"), R"-((FunctionDef g
  _
  (Function g
    (Params (Param args {rest} _ _))
    _
    (Block
      (Return
        (Binary +
          (Member (Identifier arguments) (Identifier length))
          (Member (Identifier args) (Identifier length))))))))-");
}

// A nested declaration is a FunctionDef among the body's statements, while a function expression
// is a bare Function used as a value. The expression prints a name only if the source gave it one.
TEST(FunctionParse, NestedFunctionsAndClosures) {
    EXPECT_EQ(dumpDirective("function outer() { function inner(x) { return x * 2; } return inner; }"), R"-((FunctionDef outer
  _
  (Function outer
    (Params)
    _
    (Block
      (FunctionDef inner
        _
        (Function inner
          (Params (Param x _ _))
          _
          (Block (Return (Binary * (Identifier x) (Number 2))))))
      (Return (Identifier inner))))))-");
    EXPECT_EQ(dumpDirective("var h = function(x:int):int { return x; };"), R"-((VarDef
  _
  (Binding h
    _
    (Function
      (Params (Param x (TypeName int) _))
      (TypeName int)
      (Block (Return (Identifier x)))))))-");
    EXPECT_EQ(dumpDirective("var k = function named(n) { return n ? named(n - 1) : 0; };"), R"-((VarDef
  _
  (Binding k
    _
    (Function named
      (Params (Param n _ _))
      _
      (Block
        (Return
          (Conditional
            (Identifier n)
            (Call (Identifier named) (Binary - (Identifier n) (Number 1)))
            (Number 0))))))))-");
    EXPECT_EQ(dumpExpression("f(function() { trace(1); }, 2)"),
              "(Call (Identifier f) (Function (Params) _ (Block (ExprStmt (Call (Identifier trace) (Number 1))))) "
              "(Number 2))");
}

// Loops and labels outside a function are not jump targets inside it.
TEST(FunctionParse, JumpTargetsStopAtFunctionBoundaries) {
    // Column 43 is the label after break, not the keyword at column 37. The unlabelled continue
    // below is reported at the keyword itself, column 34.
    EXPECT_EQ(dumpProgram("l: while (x) { var f = function() { break l; }; }"),
              "test.ls:1:43: error: [L1040] undefined label 'l'\n");
    EXPECT_EQ(dumpProgram("while (x) { var f = function() { continue; }; }"),
              "test.ls:1:34: error: [L1043] 'continue' must be inside a loop\n");
    // The first break leaves the loop inside the function. The second needs the outer loop to be a
    // target again once the function body has ended.
    EXPECT_EQ(ParsedSource("while (x) { var f = function() { while (y) break; }; break; }").errors(), "");
}

}  // namespace
}  // namespace lsc::testing
