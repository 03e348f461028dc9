/*
 * Fixes the exact diagnostics for malformed sources: code, position and wording. A table of short
 * inputs is parsed row by row and the full error text compared, so both missing and surplus errors
 * fail. Two further tests cover what happens after an error: parsing carries on with later
 * statements and keeps the good ones in the tree, until the error limit stops the reporting.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// Each bad input and every error it must give, sorted, as the compiler prints them.
TEST(SyntaxError, ReportsFileLineColumnAndWhatIsWrong) {
    // Lines and columns count from 1, and the end of input lies one past the last character: "[1,
    // 2" has five characters and fails in column 6. An error about an expression uses the position
    // of its node, which for calls and operators is the operator rather than the first operand. So
    // "f() = 1;" is reported in column 2, at the parenthesis, and "(a + b)++;" in column 4, at the
    // plus. Rows with two errors list them by position, not by which check found them.
    const Case cases[] = {
        {"x = ;",
         "test.ls:1:5: error: [L1010] expected an expression but found ';'\n"},
        {"x = (1 + 2;",
         "test.ls:1:11: error: [L1010] expected ')' to close the parenthesised expression but found ';'\n"},
        {"var 1x = 2;",
         "test.ls:1:5: error: [L1010] expected a variable name but found number\ntest.ls:1:6: error: [L1005] unexpected character 'x' after number\n"},
        {"x = 'abc",
         "test.ls:1:5: error: [L1006] unterminated string literal\n"},
        {"x = \"abc\ny\";",
         "test.ls:1:5: error: [L1006] unterminated string literal\ntest.ls:2:2: error: [L1006] unterminated string literal\n"},
        {"/* never closed",
         "test.ls:1:1: error: [L1001] unterminated comment\n"},
        {"x = 1 # 2;",
         "test.ls:1:7: error: [L1002] unexpected character '#'\ntest.ls:1:9: error: [L1010] expected ';' but found number\n"},
        {"x = \"\\x4\";",
         "test.ls:1:6: error: [L1007] \\x must be followed by two hexadecimal digits\n"},
        {"x = \"\\u12\";",
         "test.ls:1:6: error: [L1008] \\u must be followed by four hexadecimal digits\n"},
        {"x = 0x;",
         "test.ls:1:5: error: [L1003] hexadecimal literal needs at least one digit\n"},
        {"x = 1e;",
         "test.ls:1:5: error: [L1004] exponent of number literal needs digits\n"},
        {"x = 3in;",
         "test.ls:1:6: error: [L1005] unexpected character 'i' after number\n"},
        {"x = /abc",
         "test.ls:1:5: error: [L1009] unterminated regular expression literal\n"},
        {"1 = 2;",
         "test.ls:1:1: error: [L1033] invalid assignment target\n"},
        {"f() = 1;",
         "test.ls:1:2: error: [L1033] invalid assignment target\n"},
        {"x++ = 1;",
         "test.ls:1:2: error: [L1033] invalid assignment target\n"},
        {"++f();",
         "test.ls:1:4: error: [L1034] invalid operand for '++'\n"},
        {"(a + b)++;",
         "test.ls:1:4: error: [L1034] invalid operand for '++'\n"},
        {"for (1 in o) {}",
         "test.ls:1:6: error: [L1038] invalid target for a for-in loop\n"},
        {"for (var a, b in o) {}",
         "test.ls:1:6: error: [L1037] a for-in loop declares exactly one variable, without an initial value\n"},
        {"for each (x; y; z) {}",
         "test.ls:1:12: error: [L1010] expected 'in' in a for each loop but found ';'\ntest.ls:1:18: error: [L1010] expected ';' but found ')'\n"},
        {"break;",
         "test.ls:1:1: error: [L1042] 'break' must be inside a loop or switch\n"},
        {"continue;",
         "test.ls:1:1: error: [L1043] 'continue' must be inside a loop\n"},
        {"if (x) break;",
         "test.ls:1:8: error: [L1042] 'break' must be inside a loop or switch\n"},
        {"l: { continue l; }",
         "test.ls:1:15: error: [L1041] label 'l' does not name a loop, so 'continue' cannot use it\n"},
        {"while (1) break nowhere;",
         "test.ls:1:17: error: [L1040] undefined label 'nowhere'\n"},
        {"l: l: ;",
         "test.ls:1:4: error: [L1046] label 'l' is already defined\n"},
        {"return 1;",
         "test.ls:1:1: error: [L1044] 'return' is only allowed inside a function\n"},
        {"try { }",
         "test.ls:1:8: error: [L1010] expected 'catch' or 'finally' after the try block but found end of file\n"},
        {"switch (x) { default: a(); default: b(); }",
         "test.ls:1:28: error: [L1039] a switch can have only one default clause\n"},
        {"switch (x) { foo(); }",
         "test.ls:1:14: error: [L1010] expected 'case', 'default' or '}' but found identifier 'foo'\n"},
        {"class A { function f(); }",
         "test.ls:1:11: error: [L1026] function 'f' needs a body\n"},
        {"interface I { function f() {} }",
         "test.ls:1:15: error: [L1024] interface method 'f' cannot have a body\n"},
        {"interface I { var x; }",
         "test.ls:1:15: error: [L1019] an interface can only declare methods\n"},
        {"interface I { public function f(); }",
         "test.ls:1:15: error: [L1023] an interface method takes no attributes\n"},
        {"class A { native function f() {} }",
         "test.ls:1:11: error: [L1025] native function 'f' cannot have a body\n"},
        {"class A { function get x(a) {} function set y() {} }",
         "test.ls:1:11: error: [L1027] getter 'x' cannot take parameters\ntest.ls:1:32: error: [L1028] setter 'y' must take exactly one parameter\n"},
        {"function f(a = 1, b) {}",
         "test.ls:1:19: error: [L1031] parameter 'b' needs a default value because an earlier parameter has one\n"},
        {"function f(...a, b) {}",
         "test.ls:1:18: error: [L1029] the rest parameter must be the last parameter\n"},
        {"function f(...a = 1) {}",
         "test.ls:1:17: error: [L1030] the rest parameter cannot have a default value\n"},
        {"var x:void;",
         "test.ls:1:7: error: [L1032] 'void' is only allowed as a return type\n"},
        {"function f() { class B {} }",
         "test.ls:1:16: error: [L1021] a class can only be defined in a package or at the top of a program\n"},
        {"class A { class B {} }",
         "test.ls:1:11: error: [L1021] a class can only be defined in a package or at the top of a program\n"},
        {"package a { package b {} }",
         "test.ls:1:13: error: [L1017] a package cannot be nested in another definition\n"},
        {"function f() { static var x; }",
         "test.ls:1:16: error: [L1015] attributes are only allowed on definitions in a package, class or program\n"},
        {"dynamic function f() {}",
         "test.ls:1:1: error: [L1020] 'dynamic' is not allowed on a function\n"},
        {"public private var x;",
         "test.ls:1:1: error: [L1020] 'private' is not allowed on a variable\ntest.ls:1:8: error: [L1014] only one of 'public', 'private', 'protected' and 'internal' may be given\n"},
        {"static static var x;",
         "test.ls:1:1: error: [L1020] 'static' is not allowed on a variable\ntest.ls:1:8: error: [L1013] duplicate attribute 'static'\n"},
        {"class A { override var x; }",
         "test.ls:1:11: error: [L1020] 'override' is not allowed on a variable\n"},
        {"private class A {}",
         "test.ls:1:1: error: [L1020] 'private' is not allowed on a class\n"},
        {"x = super;",
         "test.ls:1:10: error: [L1010] expected '(', '.' or '[' after 'super' but found ';'\n"},
        {"x = new;",
         "test.ls:1:8: error: [L1010] expected an expression but found ';'\n"},
        {"a.;",
         "test.ls:1:3: error: [L1035] expected a property name after '.' but found ';'\n"},
        {"ns::;",
         "test.ls:1:5: error: [L1010] expected a name after '::' but found ';'\n"},
        {"[1, 2",
         "test.ls:1:6: error: [L1010] expected ',' or ']' in the array literal but found end of file\n"},
        {"x = {a 1};",
         "test.ls:1:8: error: [L1010] expected ':' after the property name but found number\n"},
        {"x = {a: 1 b: 2};",
         "test.ls:1:11: error: [L1010] expected ',' or '}' in the object literal but found identifier 'b'\n"},
        {"f(1 2);",
         "test.ls:1:5: error: [L1010] expected ')' to close the argument list but found number\n"},
        {"package a {",
         "test.ls:1:12: error: [L1010] expected '}' to close the package but found end of file\n"},
        {"class A {",
         "test.ls:1:10: error: [L1010] expected '}' to close the class body but found end of file\n"},
        {"function f() {",
         "test.ls:1:15: error: [L1010] expected '}' to close the block but found end of file\n"},
        {"}",
         "test.ls:1:1: error: [L1011] unexpected '}'\n"},
        {"a ? b;",
         "test.ls:1:6: error: [L1010] expected ':' in the conditional expression but found ';'\n"},
        {"import a.;",
         "test.ls:1:10: error: [L1010] expected a name after '.' but found ';'\n"},
        {"var x = 1\nx = = 2;\ny = 3 +;\nz = 4;",
         "test.ls:2:5: error: [L1010] expected an expression but found '='\ntest.ls:3:8: error: [L1010] expected an expression but found ';'\n"},
        {"public x;",
         "test.ls:1:8: error: [L1010] expected a definition after the attributes but found identifier 'x'\n"},
        {"[Meta] x = 1;",
         "test.ls:1:8: error: [L1010] expected a definition after the attributes but found identifier 'x'\n"},
        {"ns var x;\nfunction g() { ns var y; }",
         "test.ls:2:16: error: [L1015] attributes are only allowed on definitions in a package, class or program\n"},
    };
    // Several rows depend on what is read after the first error. In the row with a string broken
    // across lines, the literal ends at the line break, y is read as a name, and the closing quote
    // then opens a second unterminated string at 2:2. In "for each (x; y; z) {}" the parser
    // resumes after the first semicolon, takes "y;" as a statement and then fails at the
    // parenthesis in column 18.
    for (const Case& row : cases) {
        // Puts the source into the failure message, since all rows share the one comparison below.
        SCOPED_TRACE(row.source);
        ParsedSource parsed(row.source);
        // The text is compared as a whole, including the newline after each error. A change to a
        // message, a code or the recovery that adds one follow-on error will therefore fail here.
        // The check is not fatal, so one run shows every row affected by such a change.
        EXPECT_EQ(parsed.errors(), row.expected);
    }
}

// After an error the parser resumes at the next statement, so independent errors are all reported.
TEST(SyntaxError, RecoversAndReportsLaterErrors) {
    // The three faults sit at different depths: in a class variable, in a function body inside the
    // class, and at the top level. Recovery from the stray ')' in f must leave both closing braces
    // in place. If it swallowed one, the class body would run on into "var ok" and the errors and
    // the number of children would change.
    ParsedSource parsed("class A {\n  var x = ;\n  function f() { y = ) }\n}\nvar ok = 1;\nz = ];\n");
    // Exactly one error is expected per broken statement. Any extra line would mean that recovery
    // resumed in the wrong place and reported the same fault again.
    EXPECT_EQ(parsed.errors(),
              "test.ls:2:11: error: [L1010] expected an expression but found ';'\n"
              "test.ls:3:22: error: [L1010] expected an expression but found ')'\n"
              "test.ls:6:5: error: [L1010] expected an expression but found ']'\n");
    // What parsed is kept: the class and the good variable are in the tree.
    ASSERT_EQ(parsed.program->children.size(), 2u);
    // The class comes first and stays a ClassDef although two errors lie inside it. "z = ];"
    // leaves no child, which is why the count above is two and not three. That count is asserted
    // fatally, so these child lookups are never reached with too few children.
    EXPECT_EQ(parsed.program->child(0)->kind, NodeKind::ClassDef);
    EXPECT_EQ(parsed.program->child(1)->kind, NodeKind::VarDef);
}

// Once the limit is reached, a badly broken source must not flood the output: the count stops at
// the limit and a closing notice tells the user that the list is cut short.
TEST(SyntaxError, StopsAtTheErrorLimit) {
    std::string source;
    // Each line is one independent error, and recovery makes the parser meet the next one. The
    // repeat count has to stay above Diagnostics::kDefaultLimit; with a limit higher than 500 the
    // loop would no longer reach it and the checks below would fail.
    for (int i = 0; i < 500; ++i) source += "x = ;\n";
    ParsedSource parsed(source);
    EXPECT_TRUE(parsed.diagnostics.limitReached());
    // Compared with the constant rather than a number, so the default can change without touching
    // this line. It also requires ParsedSource to run with that default limit.
    EXPECT_EQ(parsed.diagnostics.count(), Diagnostics::kDefaultLimit);
    // The notice is the last entry, so it is printed after the errors that were kept.
    EXPECT_EQ(parsed.diagnostics.entries().back().message, "too many errors; stopping here");
}

}  // namespace
}  // namespace lsc::testing
