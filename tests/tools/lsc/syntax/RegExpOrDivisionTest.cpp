/*
 * Checks that a slash is read as division or as the start of a regular expression according to its
 * position in the grammar. The lexer alone cannot decide this, so the tests go through the parser
 * and compare the resulting trees. They also cover /=, line breaks before a slash, and pattern
 * characters that would otherwise be tokens of their own.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// A '/' is a regular expression where an operand is expected and division after one.
TEST(RegExpOrDivision, DecidedByWhatComesBefore) {
    // In 1 /2/ 3 the spacing suggests a pattern, but the slash follows an operand and divides. In
    // /a/ / /b/ the three roles alternate: pattern, division, pattern. A closing bracket, a
    // postfix ++ and the brace of an object literal all end an operand.
    const Case cases[] = {
        {"x = a / b / c", "(Binary / (Binary / (Identifier a) (Identifier b)) (Identifier c))"},
        {"x = 1 /2/ 3", "(Binary / (Binary / (Number 1) (Number 2)) (Number 3))"},
        {"x = (a) / 2", "(Binary / (Identifier a) (Number 2))"},
        {"x = y++ / 2", "(Binary / (Postfix ++ (Identifier y)) (Number 2))"},
        {"x = this / 2", "(Binary / (This) (Number 2))"},
        {"x = a[0] / b[1]", "(Binary / (Index (Identifier a) (Number 0)) (Index (Identifier b) (Number 1)))"},
        {"x = {} / 2", "(Binary / (Object) (Number 2))"},
        {"x = /=/.source", "(Member (RegExp \"=\") (Identifier source))"},
        {"x = [/a/, 1 / 2]", "(Array (RegExp \"a\") (Binary / (Number 1) (Number 2)))"},
        {"x = typeof /a/", "(Unary typeof (RegExp \"a\"))"},
        {"x = a ? /b/ : /c/", "(Conditional (Identifier a) (RegExp \"b\") (RegExp \"c\"))"},
        {"x = !/a/.test(b)", "(Unary ! (Call (Member (RegExp \"a\") (Identifier test)) (Identifier b)))"},
        {"x = f(/[/]/g, y)", "(Call (Identifier f) (RegExp \"[/]\" \"g\") (Identifier y))"},
        {"x = /\\//gi", "(RegExp \"\\\\/\" \"gi\")"},
        {"x = /a/ / /b/", "(Binary / (RegExp \"a\") (RegExp \"b\"))"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        ParsedSource parsed(row.source);
        ASSERT_EQ(parsed.errors(), "");
        // Walks from the program to its statement, to the Assign and to child 1, the right-hand
        // side, so the expected text leaves out the x = part.
        EXPECT_EQ(TreePrinter::print(parsed.program->child(0)->child(0)->child(1), TreePrintOptions{.lineWidth = kOneLine}),
                  row.expected);
    }
}

TEST(RegExpOrDivision, DivisionAssignmentAndRegExpStartingWithEquals) {
    // The same two characters are an operator after a, but at the start of an expression they open
    // a pattern whose first character is the equals sign.
    EXPECT_EQ(dumpExpression("a /= 2"), "(Assign /= (Identifier a) (Number 2))");
    EXPECT_EQ(dumpExpression("/=a/g"), "(RegExp \"=a\" \"g\")");
}

// A line break does not make a '/' after an operand a regular expression.
TEST(RegExpOrDivision, LineBreakBeforeSlashStillDivides) {
    // Reads as b / re / g.test(c): no semicolon is inserted, because the slash can continue the
    // expression. The temporary ParsedSource lives until the full expression ends, so its program
    // pointer is still valid while it is printed.
    EXPECT_EQ(TreePrinter::print(ParsedSource("a = b\n/re/g.test(c)").program, TreePrintOptions{.lineWidth = kOneLine}),
              "(Program (ExprStmt (Assign = (Identifier a) (Binary / (Binary / (Identifier b) (Identifier re)) "
              "(Call (Member (Identifier g) (Identifier test)) (Identifier c))))))");
}

// Quotes and braces inside a regular expression are pattern characters, not tokens.
TEST(RegExpOrDivision, PatternCharactersAreNotLexed) {
    // Read as ordinary tokens, the single quote would open a string and swallow the rest of the
    // call. The backslash before the double quote in the expected text comes from the printer, not
    // from the pattern.
    EXPECT_EQ(dumpExpression("s.replace(/['\"{]/g, \"\")"),
              "(Call (Member (Identifier s) (Identifier replace)) (RegExp \"['\\\"{]\" \"g\") (String \"\"))");
}

}  // namespace
}  // namespace lsc::testing
