/*
 * Checks where the parser supplies a missing semicolon and where it must not. Accepted sources go
 * through expectPrograms, which prints the whole program, so every statement boundary shows up as
 * a separate child of Program. Rejected sources go through dumpProgram, whose result is then the
 * error text instead of a tree.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// Each row parses without errors into the program whose one-line dump is given.
void expectPrograms(std::initializer_list<Case> cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        ParsedSource parsed(row.source);
        // A failed check here does not end the row, so the tree is still compared and the
        // remaining rows still run.
        EXPECT_EQ(parsed.errors(), "");
        EXPECT_EQ(TreePrinter::print(parsed.program, TreePrintOptions{.lineWidth = kOneLine}), row.expected);
    }
}

// A closing brace, the end of input or a line break can each end a statement, and so can 'else' on
// a new line. In "a = 1;;" nothing is inserted: the second semicolon is an Empty statement of its
// own.
TEST(SemicolonInsertion, InsertedWhereTheNextTokenCannotContinue) {
    expectPrograms({
        {"a = 1\nb = 2",
         "(Program (ExprStmt (Assign = (Identifier a) (Number 1))) (ExprStmt (Assign = (Identifier b) (Number 2))))"},
        {"var x = 1\nvar y", "(Program (VarDef _ (Binding x _ (Number 1))) (VarDef _ (Binding y _ _)))"},
        {"{ a } b", "(Program (Block (ExprStmt (Identifier a))) (ExprStmt (Identifier b)))"},
        {"if (a) b\nelse c", "(Program (If (Identifier a) (ExprStmt (Identifier b)) (ExprStmt (Identifier c))))"},
        {"a = 1;;", "(Program (ExprStmt (Assign = (Identifier a) (Number 1))) (Empty))"},
        {"f()", "(Program (ExprStmt (Call (Identifier f))))"},
        // After "do ... while (...)" even without a line break.
        {"do x(); while (y) z()",
         "(Program (DoWhile (ExprStmt (Call (Identifier x))) (Identifier y)) (ExprStmt (Call (Identifier z))))"},
    });
}

// A line break alone ends nothing. While the next token can extend the expression, both lines form
// one statement, so "a\n(b)" is a call of a with b as its argument.
TEST(SemicolonInsertion, NotInsertedWhereTheLineContinues) {
    expectPrograms({
        {"a\n(b)", "(Program (ExprStmt (Call (Identifier a) (Identifier b))))"},
        {"a = b\n[c]", "(Program (ExprStmt (Assign = (Identifier a) (Index (Identifier b) (Identifier c)))))"},
        {"x\n=\n1", "(Program (ExprStmt (Assign = (Identifier x) (Number 1))))"},
        {"f()\n.g()", "(Program (ExprStmt (Call (Member (Call (Identifier f)) (Identifier g)))))"},
        {"var s = \"x\"\n+ 2", "(Program (VarDef _ (Binding s _ (Binary + (String \"x\") (Number 2)))))"},
    });
}

// Here the break wins although the next token could continue. "return\n1" gives an empty Return
// and a separate statement 1, and "continue\nl" ignores l as a label even though a loop named l
// encloses it. In "a\n--\nb" the break before '--' detaches it from a, while the break after it
// does not stop it from applying to b.
TEST(SemicolonInsertion, RestrictedProductionsEndAtALineBreak) {
    expectPrograms({
        {"function f() { return\n1 }",
         "(Program (FunctionDef f _ (Function f (Params) _ (Block (Return _) (ExprStmt (Number 1))))))"},
        {"function f() { return 1 }", "(Program (FunctionDef f _ (Function f (Params) _ (Block (Return (Number 1))))))"},
        {"for (;;) { break\nfoo }", "(Program (For _ _ _ (Block (Break) (ExprStmt (Identifier foo)))))"},
        {"l: for (;;) { continue\nl }", "(Program (Labeled l (For _ _ _ (Block (Continue) (ExprStmt (Identifier l))))))"},
        {"a\n++b", "(Program (ExprStmt (Identifier a)) (ExprStmt (Unary ++ (Identifier b))))"},
        {"a++\nb", "(Program (ExprStmt (Postfix ++ (Identifier a))) (ExprStmt (Identifier b)))"},
        {"a\n--\nb", "(Program (ExprStmt (Identifier a)) (ExprStmt (Unary -- (Identifier b))))"},
    });
}

TEST(SemicolonInsertion, NotInsertedWithinALine) {
    // Without a line break nothing is inserted, so the error points at b in column 7, the first
    // token that does not fit.
    EXPECT_EQ(dumpProgram("a = 1 b = 2"), "test.ls:1:7: error: [L1010] expected ';' but found identifier 'b'\n");
    // 'throw' needs an operand, so a break after it is an error rather than the end of the
    // statement.
    EXPECT_EQ(dumpProgram("function f() { throw\nnew Error() }"),
              "test.ls:2:1: error: [L1045] the value of 'throw' must start on the same line\n");
}

}  // namespace
}  // namespace lsc::testing
