/*
 * Pins down the shape of the syntax tree for expressions by parsing short sources and comparing a
 * printed dump with expected text. The table tests go through expectExpressions, which has a
 * semicolon added to each source, parses it afresh and prints the statement's expression on one
 * line. When a parse fails, the error text takes the place of the dump, so a syntax error shows up
 * as a mismatch on its row. The final test parses directly instead, because it also needs source
 * locations. No state passes from one row to the next.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// The looser operator becomes the outer node: a + b * c has + on top and * as its right operand.
// Operators of equal precedence group to the left, so a - b - c is (a - b) - c. Equality binds
// tighter than &, so a & b == c compares first, and a shift binds looser than +. Parentheses
// change the grouping but leave no node of their own, as (a + b) * c shows.
TEST(ExpressionParse, BinaryPrecedenceAndAssociativity) {
    expectExpressions({
        {"a + b * c", "(Binary + (Identifier a) (Binary * (Identifier b) (Identifier c)))"},
        {"a - b - c", "(Binary - (Binary - (Identifier a) (Identifier b)) (Identifier c))"},
        {"a * b % c / d",
         "(Binary / (Binary % (Binary * (Identifier a) (Identifier b)) (Identifier c)) (Identifier d))"},
        {"a || b && c", "(Binary || (Identifier a) (Binary && (Identifier b) (Identifier c)))"},
        {"a | b ^ c & d",
         "(Binary | (Identifier a) (Binary ^ (Identifier b) (Binary & (Identifier c) (Identifier d))))"},
        {"a == b != c === d !== e",
         "(Binary !== (Binary === (Binary != (Binary == (Identifier a) (Identifier b)) (Identifier c)) "
         "(Identifier d)) (Identifier e))"},
        {"a < b > c <= d >= e",
         "(Binary >= (Binary <= (Binary > (Binary < (Identifier a) (Identifier b)) (Identifier c)) "
         "(Identifier d)) (Identifier e))"},
        {"x is T || x as T",
         "(Binary || (Binary is (Identifier x) (Identifier T)) (Binary as (Identifier x) (Identifier T)))"},
        {"x instanceof a.B", "(Binary instanceof (Identifier x) (Member (Identifier a) (Identifier B)))"},
        {"k in o == true", "(Binary == (Binary in (Identifier k) (Identifier o)) (True))"},
        {"a << b >> c >>> d",
         "(Binary >>> (Binary >> (Binary << (Identifier a) (Identifier b)) (Identifier c)) (Identifier d))"},
        {"a + b << c", "(Binary << (Binary + (Identifier a) (Identifier b)) (Identifier c))"},
        {"a & b == c", "(Binary & (Identifier a) (Binary == (Identifier b) (Identifier c)))"},
        {"(a + b) * c", "(Binary * (Binary + (Identifier a) (Identifier b)) (Identifier c))"},
        {"true || false", "(Binary || (True) (False))"},
    });
}

// Assignment and the conditional group to the right, unlike the binary operators: a = b = c
// assigns b first. An assignment may stand unparenthesised between ? and :. The comma yields one
// flat Sequence, so a, b, c is a single node with three children and not two nested pairs.
TEST(ExpressionParse, AssignmentConditionalAndComma) {
    expectExpressions({
        {"a = b = c", "(Assign = (Identifier a) (Assign = (Identifier b) (Identifier c)))"},
        {"a += b -= c", "(Assign += (Identifier a) (Assign -= (Identifier b) (Identifier c)))"},
        {"a = b || c", "(Assign = (Identifier a) (Binary || (Identifier b) (Identifier c)))"},
        {"a ? b : c ? d : e",
         "(Conditional (Identifier a) (Identifier b) (Conditional (Identifier c) (Identifier d) (Identifier e)))"},
        {"a ? b = 1 : c", "(Conditional (Identifier a) (Assign = (Identifier b) (Number 1)) (Identifier c))"},
        {"a || b ? c : d", "(Conditional (Binary || (Identifier a) (Identifier b)) (Identifier c) (Identifier d))"},
        {"a, b, c", "(Sequence (Identifier a) (Identifier b) (Identifier c))"},
        {"(a, b)", "(Sequence (Identifier a) (Identifier b))"},
        {"o.p[i] = 1", "(Assign = (Index (Member (Identifier o) (Identifier p)) (Identifier i)) (Number 1))"},
    });
}

TEST(ExpressionParse, EveryCompoundAssignment) {
    // The operator is both spliced into the source and expected unchanged in the dump, so a
    // compound form must stay one Assign node and not be expanded into x = x + y. The plain = runs
    // through the same path.
    for (const char* op : {"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", ">>>=", "&=", "|=", "^=", "&&=", "||="}) {
        SCOPED_TRACE(op);
        // The std::string around the first literal is needed because two plain character pointers
        // cannot be joined with +.
        EXPECT_EQ(dumpExpression(std::string("x ") + op + " y"),
                  std::string("(Assign ") + op + " (Identifier x) (Identifier y))");
    }
}

// Prefix operators apply to the nearest operand, so -a * b negates only a and typeof a + b adds to
// the result of typeof. Member access and postfix operators bind tighter still: -a++ negates the
// value of a++. Prefix ++ and -- print as Unary and the trailing forms as Postfix, which keeps a++
// and ++a apart. The space in - -a matters, since without it the lexer's longest match would read
// a decrement.
TEST(ExpressionParse, UnaryAndPostfix) {
    expectExpressions({
        {"!a", "(Unary ! (Identifier a))"},
        {"~a", "(Unary ~ (Identifier a))"},
        {"+a", "(Unary + (Identifier a))"},
        {"-a * b", "(Binary * (Unary - (Identifier a)) (Identifier b))"},
        {"- -a", "(Unary - (Unary - (Identifier a)))"},
        {"typeof a + b", "(Binary + (Unary typeof (Identifier a)) (Identifier b))"},
        {"typeof typeof x", "(Unary typeof (Unary typeof (Identifier x)))"},
        {"void 0", "(Unary void (Number 0))"},
        {"delete o.p", "(Unary delete (Member (Identifier o) (Identifier p)))"},
        {"!a && b", "(Binary && (Unary ! (Identifier a)) (Identifier b))"},
        {"++a", "(Unary ++ (Identifier a))"},
        {"--a.b", "(Unary -- (Member (Identifier a) (Identifier b)))"},
        {"a++", "(Postfix ++ (Identifier a))"},
        {"a--", "(Postfix -- (Identifier a))"},
        {"a++ + ++b", "(Binary + (Postfix ++ (Identifier a)) (Unary ++ (Identifier b)))"},
        {"-a++", "(Unary - (Postfix ++ (Identifier a)))"},
    });
}

// The first argument list after new belongs to new, and a later one is an ordinary call. In new
// new X(1)(2) the inner new takes (1) and the outer takes (2), while new X(1).y[2](3) ends in a
// Call because (1) was already used. Members and indexes before that first list are part of the
// constructor expression. A call can be the constructor only in parentheses, as in new (f())().
// The dumps of new X and new X() are the same, and a keyword after a dot is a plain Identifier.
TEST(ExpressionParse, NewMemberAndCall) {
    expectExpressions({
        {"new X", "(New (Identifier X))"},
        {"new X()", "(New (Identifier X))"},
        {"new a.b.C(1, 2)", "(New (Member (Member (Identifier a) (Identifier b)) (Identifier C)) (Number 1) (Number 2))"},
        {"new X().m()", "(Call (Member (New (Identifier X)) (Identifier m)))"},
        {"new X.y", "(New (Member (Identifier X) (Identifier y)))"},
        {"new new X(1)(2)", "(New (New (Identifier X) (Number 1)) (Number 2))"},
        {"new (f())()", "(New (Call (Identifier f)))"},
        {"new x[0]", "(New (Index (Identifier x) (Number 0)))"},
        {"new X(1).y[2](3)",
         "(Call (Index (Member (New (Identifier X) (Number 1)) (Identifier y)) (Number 2)) (Number 3))"},
        {"a.b.c", "(Member (Member (Identifier a) (Identifier b)) (Identifier c))"},
        {"a[b][c]", "(Index (Index (Identifier a) (Identifier b)) (Identifier c))"},
        {"a.b(c)[d]", "(Index (Call (Member (Identifier a) (Identifier b)) (Identifier c)) (Identifier d))"},
        {"f()()", "(Call (Call (Identifier f)))"},
        {"a.class.default", "(Member (Member (Identifier a) (Identifier class)) (Identifier default))"},
        {"this.x", "(Member (This) (Identifier x))"},
        {"arguments.length + arguments[0]",
         "(Binary + (Member (Identifier arguments) (Identifier length)) (Index (Identifier arguments) (Number 0)))"},
    });
}

// A type name followed by parentheses gets no node kind of its own. The tree holds a Call on an
// Identifier, so telling a conversion from a function call is left to whoever reads the tree.
TEST(ExpressionParse, ConversionsAreCalls) {
    expectExpressions({
        {"int(x)", "(Call (Identifier int) (Identifier x))"},
        {"String(x) + uint(y)",
         "(Binary + (Call (Identifier String) (Identifier x)) (Call (Identifier uint) (Identifier y)))"},
        {"Boolean(a.b)", "(Call (Identifier Boolean) (Member (Identifier a) (Identifier b)))"},
    });
}

// A qualified name binds tighter than a dot. In x.ns::y the whole ns::y is the member's name, and
// in private::x.y the member is taken from private::x. The access keywords print as
// ReservedNamespace when :: follows, even after a dot, and the bracketed form carries the computed
// flag because its name is an expression.
TEST(ExpressionParse, QualifiedNames) {
    expectExpressions({
        {"ns::x", "(QualifiedName (Identifier ns) (Identifier x))"},
        {"x.ns::y", "(Member (Identifier x) (QualifiedName (Identifier ns) (Identifier y)))"},
        {"ns::[k]", "(QualifiedName {computed} (Identifier ns) (Identifier k))"},
        {"public::x", "(QualifiedName (ReservedNamespace public) (Identifier x))"},
        {"private::x.y", "(Member (QualifiedName (ReservedNamespace private) (Identifier x)) (Identifier y))"},
        {"a.public::b", "(Member (Identifier a) (QualifiedName (ReservedNamespace public) (Identifier b)))"},
        {"ns::f(1)", "(Call (QualifiedName (Identifier ns) (Identifier f)) (Number 1))"},
    });
}

// A comma with no element before it makes a Hole, but a comma after the last element adds nothing:
// [1,,2,] has three children and [,] has one. Object literals are parenthesised here because a
// brace at the start of a statement opens a block. Keys keep their own node kind, so "b" stays a
// String and 3 a Number, while keywords such as class become Identifiers.
TEST(ExpressionParse, ArrayAndObjectLiterals) {
    expectExpressions({
        {"[]", "(Array)"},
        {"[1, 2]", "(Array (Number 1) (Number 2))"},
        {"[1,,2,]", "(Array (Number 1) (Hole) (Number 2))"},
        {"[,]", "(Array (Hole))"},
        {"[,,a]", "(Array (Hole) (Hole) (Identifier a))"},
        {"[[1], [a, b]]", "(Array (Array (Number 1)) (Array (Identifier a) (Identifier b)))"},
        {"({})", "(Object)"},
        {"({a: 1, \"b\": 2, 3: x})",
         "(Object (Property (Identifier a) (Number 1)) (Property (String \"b\") (Number 2)) "
         "(Property (Number 3) (Identifier x)))"},
        {"({class: 1, get: 2,})", "(Object (Property (Identifier class) (Number 1)) (Property (Identifier get) (Number 2)))"},
        {"({f: function() {}})", "(Object (Property (Identifier f) (Function (Params) _ (Block))))"},
    });
}

TEST(ExpressionParse, NodesSitAtTheirOperator) {
    ParsedSource parsed("x =\n  a.b(c) + d[0] ? e : f");
    // Stops the test before child(0) is read from a tree whose parse failed.
    ASSERT_FALSE(parsed.diagnostics.hasErrors()) << parsed.errors();
    // A compound node is located at its operator and not at its first operand: the Conditional is
    // at its ?, column 17, the Call at its opening parenthesis, column 6, and the Index at its
    // bracket, column 13. The ExprStmt is the exception and sits where the statement starts, at
    // 1:1.
    EXPECT_EQ(TreePrinter::print(parsed.program->child(0), TreePrintOptions{.locations = true, .lineWidth = kOneLine}),
              "(ExprStmt@1:1 (Assign@1:3 = (Identifier@1:1 x) (Conditional@2:17 (Binary@2:10 + (Call@2:6 "
              "(Member@2:4 (Identifier@2:3 a) (Identifier@2:5 b)) (Identifier@2:7 c)) (Index@2:13 "
              "(Identifier@2:12 d) (Number@2:14 0))) (Identifier@2:19 e) (Identifier@2:23 f))))");
}

}  // namespace
}  // namespace lsc::testing
