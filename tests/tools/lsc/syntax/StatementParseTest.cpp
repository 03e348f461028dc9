/*
 * Checks the tree built for each kind of statement by comparing its printed form with literal
 * text. Rows go to expectDirectives as a source and its dump, and longer dumps are spread over
 * several indented lines. An underscore in a dump marks an optional part that the source left out,
 * so child positions stay fixed whether or not the part is present.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// A Binding prints its name, type and initial value in that order, so z without either ends in two
// underscores. In "var w:*= 3" the characters '*=' must not be read as the compound assignment:
// '*' is the type and '=' starts the initial value.
TEST(StatementParse, BlocksDeclarationsAndEmpty) {
    expectDirectives({
        {"{ a; { b } }", "(Block (ExprStmt (Identifier a)) (Block (ExprStmt (Identifier b))))"},
        {";", "(Empty)"},
        {"var x:int = 1, y:*, z;",
         R"-((VarDef
  _
  (Binding x (TypeName int) (Number 1))
  (Binding y (TypeName *) _)
  (Binding z _ _)))-"},
        {"const K = 2;", "(VarDef {const} _ (Binding K _ (Number 2)))"},
        {"var q:a.b.C;", "(VarDef _ (Binding q (TypeName a.b.C) _))"},
        {"var w:*= 3;", "(VarDef _ (Binding w (TypeName *) (Number 3)))"},
    });
}

// If has a condition, a then branch and an else slot. "else if" has no node of its own; it is a
// second If in the else slot of the first. In the nested row the inner If therefore takes d(), and
// the outer one ends in an underscore.
TEST(StatementParse, IfElse) {
    expectDirectives({
        {"if (a) b(); else if (c) d(); else { e(); }",
         R"-((If
  (Identifier a)
  (ExprStmt (Call (Identifier b)))
  (If
    (Identifier c)
    (ExprStmt (Call (Identifier d)))
    (Block (ExprStmt (Call (Identifier e)))))))-"},
        // The else belongs to the nearest if.
        {"if (a) if (b) c(); else d();",
         R"-((If
  (Identifier a)
  (If
    (Identifier b)
    (ExprStmt (Call (Identifier c)))
    (ExprStmt (Call (Identifier d))))
  _))-"},
    });
}

// For prints its initialiser, condition, update and body, so "for (;;)" shows three underscores
// before the Block. The for-in forms hold only a target, an object and a body, and the target may
// be a name, a member such as o.p or a variable definition.
TEST(StatementParse, Loops) {
    expectDirectives({
        {"for (var i:int = 0, n:int = a.length; i < n; i++) f(i);",
         R"-((For
  (VarDef
    _
    (Binding i (TypeName int) (Number 0))
    (Binding n (TypeName int) (Member (Identifier a) (Identifier length))))
  (Binary < (Identifier i) (Identifier n))
  (Postfix ++ (Identifier i))
  (ExprStmt (Call (Identifier f) (Identifier i)))))-"},
        {"for (i = 0; ; ) {}", "(For (Assign = (Identifier i) (Number 0)) _ _ (Block))"},
        {"for (;;) {}", "(For _ _ _ (Block))"},
        {"for (k in o) trace(k);",
         R"-((ForIn
  (Identifier k)
  (Identifier o)
  (ExprStmt (Call (Identifier trace) (Identifier k)))))-"},
        {"for (o.p in q) ;", "(ForIn (Member (Identifier o) (Identifier p)) (Identifier q) (Empty))"},
        {"for each (v in list) { }", "(ForEachIn (Identifier v) (Identifier list) (Block))"},
        {"for each (var s:String in list) { }",
         "(ForEachIn (VarDef _ (Binding s (TypeName String) _)) (Identifier list) (Block))"},
        {"while (i--) { if (i == 2) continue; }",
         R"-((While
  (Postfix -- (Identifier i))
  (Block (If (Binary == (Identifier i) (Number 2)) (Continue) _))))-"},
        {"do { i++ } while (i < 3)",
         R"-((DoWhile
  (Block (ExprStmt (Postfix ++ (Identifier i))))
  (Binary < (Identifier i) (Number 3))))-"},
    });
}

// In the first clause of a for header 'in' ends the clause, except inside parentheses and
// in the middle of a conditional.
TEST(StatementParse, ForHeaderNoInRule) {
    // The three rows cover the ways 'in' can still be an operator. Parentheses shield it in the
    // first row, and the middle operand of '?:' does so in the second, so both remain plain For
    // loops. In the third the first 'in' splits the header, after which the rule no longer applies
    // and "b in c" is the object being walked.
    expectDirectives({
        {"for (var i = 0, found = (k in o); i < 3; i++) {}",
         R"-((For
  (VarDef
    _
    (Binding i _ (Number 0))
    (Binding found _ (Binary in (Identifier k) (Identifier o))))
  (Binary < (Identifier i) (Number 3))
  (Postfix ++ (Identifier i))
  (Block)))-"},
        {"for (x = a ? b in c : d; x; ) {}",
         R"-((For
  (Assign =
    (Identifier x)
    (Conditional
      (Identifier a)
      (Binary in (Identifier b) (Identifier c))
      (Identifier d)))
  (Identifier x)
  _
  (Block)))-"},
        {"for (a in b in c) {}", "(ForIn (Identifier a) (Binary in (Identifier b) (Identifier c)) (Block))"},
    });
}

// Labels nest as wrappers, so "a: b: while" still lets 'continue a' reach the loop through b. A
// labelled break may leave a plain block, as with outer. In the last row 'break' sits in a switch
// case, while 'continue' is accepted there only because a for loop surrounds the switch.
TEST(StatementParse, LabelsBreakContinue) {
    expectDirectives({
        {"lbl: for (;;) { break lbl; }", "(Labeled lbl (For _ _ _ (Block (Break lbl))))"},
        {"a: b: while (x) { continue a; }", "(Labeled a (Labeled b (While (Identifier x) (Block (Continue a)))))"},
        {"outer: { if (x) break outer; }", "(Labeled outer (Block (If (Identifier x) (Break outer) _)))"},
        {"for (;;) { switch (x) { case 1: break; default: continue; } }",
         R"-((For
  _
  _
  _
  (Block (Switch (Identifier x) (Case (Number 1) (Break)) (Case _ (Continue))))))-"},
    });
}

// A Case prints its value first and its statements after it, with an underscore as the value of
// 'default', which need not come last. "case 1: case 2:" keeps two Case nodes, the first without
// statements, so falling through stays visible in the tree.
TEST(StatementParse, SwitchTryThrowWithReturn) {
    // The finally block is printed directly after the try block and before the catches, although
    // it comes last in the source: h() is the second child in the row with three catches. A catch
    // without a type has an underscore in the type slot.
    expectDirectives({
        {"switch (v) { case 1: case 2: a(); break; default: b(); case 3: }",
         R"-((Switch
  (Identifier v)
  (Case (Number 1))
  (Case (Number 2) (ExprStmt (Call (Identifier a))) (Break))
  (Case _ (ExprStmt (Call (Identifier b))))
  (Case (Number 3))))-"},
        {"switch (v) {}", "(Switch (Identifier v))"},
        {"try { f() } catch (e:TypeError) { g() } catch (e:Error) {} catch (e) {} finally { h() }",
         R"-((Try
  (Block (ExprStmt (Call (Identifier f))))
  (Block (ExprStmt (Call (Identifier h))))
  (Catch e (TypeName TypeError) (Block (ExprStmt (Call (Identifier g)))))
  (Catch e (TypeName Error) (Block))
  (Catch e _ (Block))))-"},
        {"try { f() } finally { }", "(Try (Block (ExprStmt (Call (Identifier f)))) (Block))"},
        {"throw new Error(\"x\");", "(Throw (New (Identifier Error) (String \"x\")))"},
        {"with (o) x = y;", "(With (Identifier o) (ExprStmt (Assign = (Identifier x) (Identifier y))))"},
        {"function f() { return; }", "(FunctionDef f _ (Function f (Params) _ (Block (Return _))))"},
        {"function f() { return a, b; }",
         R"-((FunctionDef f
  _
  (Function f
    (Params)
    _
    (Block (Return (Sequence (Identifier a) (Identifier b)))))))-"},
    });
}

}  // namespace
}  // namespace lsc::testing
