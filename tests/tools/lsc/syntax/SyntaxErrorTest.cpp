#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// Each bad input and every error it must give, sorted, as the compiler prints them.
TEST(SyntaxError, ReportsFileLineColumnAndWhatIsWrong) {
    const Case cases[] = {
        {"x = ;",
         "test.ls:1:5: error: expected an expression but found ';'\n"},
        {"x = (1 + 2;",
         "test.ls:1:11: error: expected ')' to close the parenthesised expression but found ';'\n"},
        {"var 1x = 2;",
         "test.ls:1:5: error: expected a variable name but found number\ntest.ls:1:6: error: unexpected character 'x' after number\n"},
        {"x = 'abc",
         "test.ls:1:5: error: unterminated string literal\n"},
        {"x = \"abc\ny\";",
         "test.ls:1:5: error: unterminated string literal\ntest.ls:2:2: error: unterminated string literal\n"},
        {"/* never closed",
         "test.ls:1:1: error: unterminated comment\n"},
        {"x = 1 # 2;",
         "test.ls:1:7: error: unexpected character '#'\ntest.ls:1:9: error: expected ';' but found number\n"},
        {"x = \"\\x4\";",
         "test.ls:1:6: error: \\x must be followed by two hexadecimal digits\n"},
        {"x = \"\\u12\";",
         "test.ls:1:6: error: \\u must be followed by four hexadecimal digits\n"},
        {"x = 0x;",
         "test.ls:1:5: error: hexadecimal literal needs at least one digit\n"},
        {"x = 1e;",
         "test.ls:1:5: error: exponent of number literal needs digits\n"},
        {"x = 3in;",
         "test.ls:1:6: error: unexpected character 'i' after number\n"},
        {"x = /abc",
         "test.ls:1:5: error: unterminated regular expression literal\n"},
        {"1 = 2;",
         "test.ls:1:1: error: invalid assignment target\n"},
        {"f() = 1;",
         "test.ls:1:2: error: invalid assignment target\n"},
        {"x++ = 1;",
         "test.ls:1:2: error: invalid assignment target\n"},
        {"++f();",
         "test.ls:1:4: error: invalid operand for '++'\n"},
        {"(a + b)++;",
         "test.ls:1:4: error: invalid operand for '++'\n"},
        {"for (1 in o) {}",
         "test.ls:1:6: error: invalid target for a for-in loop\n"},
        {"for (var a, b in o) {}",
         "test.ls:1:6: error: a for-in loop declares exactly one variable, without an initial value\n"},
        {"for each (x; y; z) {}",
         "test.ls:1:12: error: expected 'in' in a for each loop but found ';'\ntest.ls:1:18: error: expected ';' but found ')'\n"},
        {"break;",
         "test.ls:1:1: error: 'break' must be inside a loop or switch\n"},
        {"continue;",
         "test.ls:1:1: error: 'continue' must be inside a loop\n"},
        {"if (x) break;",
         "test.ls:1:8: error: 'break' must be inside a loop or switch\n"},
        {"l: { continue l; }",
         "test.ls:1:15: error: label 'l' does not name a loop, so 'continue' cannot use it\n"},
        {"while (1) break nowhere;",
         "test.ls:1:17: error: undefined label 'nowhere'\n"},
        {"l: l: ;",
         "test.ls:1:4: error: label 'l' is already defined\n"},
        {"return 1;",
         "test.ls:1:1: error: 'return' is only allowed inside a function\n"},
        {"try { }",
         "test.ls:1:8: error: expected 'catch' or 'finally' after the try block but found end of file\n"},
        {"switch (x) { default: a(); default: b(); }",
         "test.ls:1:28: error: a switch can have only one default clause\n"},
        {"switch (x) { foo(); }",
         "test.ls:1:14: error: expected 'case', 'default' or '}' but found identifier 'foo'\n"},
        {"class A { function f(); }",
         "test.ls:1:11: error: function 'f' needs a body\n"},
        {"interface I { function f() {} }",
         "test.ls:1:15: error: interface method 'f' cannot have a body\n"},
        {"interface I { var x; }",
         "test.ls:1:15: error: an interface can only declare methods\n"},
        {"interface I { public function f(); }",
         "test.ls:1:15: error: an interface method takes no attributes\n"},
        {"class A { native function f() {} }",
         "test.ls:1:11: error: native function 'f' cannot have a body\n"},
        {"class A { function get x(a) {} function set y() {} }",
         "test.ls:1:11: error: getter 'x' cannot take parameters\ntest.ls:1:32: error: setter 'y' must take exactly one parameter\n"},
        {"function f(a = 1, b) {}",
         "test.ls:1:19: error: parameter 'b' needs a default value because an earlier parameter has one\n"},
        {"function f(...a, b) {}",
         "test.ls:1:18: error: the rest parameter must be the last parameter\n"},
        {"function f(...a = 1) {}",
         "test.ls:1:17: error: the rest parameter cannot have a default value\n"},
        {"var x:void;",
         "test.ls:1:7: error: 'void' is only allowed as a return type\n"},
        {"function f() { class B {} }",
         "test.ls:1:16: error: a class can only be defined in a package or at the top of a program\n"},
        {"class A { class B {} }",
         "test.ls:1:11: error: a class can only be defined in a package or at the top of a program\n"},
        {"package a { package b {} }",
         "test.ls:1:13: error: a package cannot be nested in another definition\n"},
        {"function f() { static var x; }",
         "test.ls:1:16: error: attributes are only allowed on definitions in a package, class or program\n"},
        {"dynamic function f() {}",
         "test.ls:1:1: error: 'dynamic' is not allowed on a function\n"},
        {"public private var x;",
         "test.ls:1:1: error: 'private' is not allowed on a variable\ntest.ls:1:8: error: only one of 'public', 'private', 'protected' and 'internal' may be given\n"},
        {"static static var x;",
         "test.ls:1:1: error: 'static' is not allowed on a variable\ntest.ls:1:8: error: duplicate attribute 'static'\n"},
        {"class A { override var x; }",
         "test.ls:1:11: error: 'override' is not allowed on a variable\n"},
        {"private class A {}",
         "test.ls:1:1: error: 'private' is not allowed on a class\n"},
        {"x = super;",
         "test.ls:1:10: error: expected '(', '.' or '[' after 'super' but found ';'\n"},
        {"x = new;",
         "test.ls:1:8: error: expected an expression but found ';'\n"},
        {"a.;",
         "test.ls:1:3: error: expected a property name after '.' but found ';'\n"},
        {"ns::;",
         "test.ls:1:5: error: expected a name after '::' but found ';'\n"},
        {"[1, 2",
         "test.ls:1:6: error: expected ',' or ']' in the array literal but found end of file\n"},
        {"x = {a 1};",
         "test.ls:1:8: error: expected ':' after the property name but found number\n"},
        {"x = {a: 1 b: 2};",
         "test.ls:1:11: error: expected ',' or '}' in the object literal but found identifier 'b'\n"},
        {"f(1 2);",
         "test.ls:1:5: error: expected ')' to close the argument list but found number\n"},
        {"package a {",
         "test.ls:1:12: error: expected '}' to close the package but found end of file\n"},
        {"class A {",
         "test.ls:1:10: error: expected '}' to close the class body but found end of file\n"},
        {"function f() {",
         "test.ls:1:15: error: expected '}' to close the block but found end of file\n"},
        {"}",
         "test.ls:1:1: error: unexpected '}'\n"},
        {"a ? b;",
         "test.ls:1:6: error: expected ':' in the conditional expression but found ';'\n"},
        {"import a.;",
         "test.ls:1:10: error: expected a name after '.' but found ';'\n"},
        {"var x = 1\nx = = 2;\ny = 3 +;\nz = 4;",
         "test.ls:2:5: error: expected an expression but found '='\ntest.ls:3:8: error: expected an expression but found ';'\n"},
        {"public x;",
         "test.ls:1:8: error: expected a definition after the attributes but found identifier 'x'\n"},
        {"[Meta] x = 1;",
         "test.ls:1:8: error: expected a definition after the attributes but found identifier 'x'\n"},
        {"ns var x;\nfunction g() { ns var y; }",
         "test.ls:2:16: error: attributes are only allowed on definitions in a package, class or program\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        ParsedSource parsed(row.source);
        EXPECT_EQ(parsed.errors(), row.expected);
    }
}

// After an error the parser resumes at the next statement, so independent errors are all reported.
TEST(SyntaxError, RecoversAndReportsLaterErrors) {
    ParsedSource parsed("class A {\n  var x = ;\n  function f() { y = ) }\n}\nvar ok = 1;\nz = ];\n");
    EXPECT_EQ(parsed.errors(),
              "test.ls:2:11: error: expected an expression but found ';'\n"
              "test.ls:3:22: error: expected an expression but found ')'\n"
              "test.ls:6:5: error: expected an expression but found ']'\n");
    // What parsed is kept: the class and the good variable are in the tree.
    ASSERT_EQ(parsed.program->children.size(), 2u);
    EXPECT_EQ(parsed.program->child(0)->kind, NodeKind::ClassDef);
    EXPECT_EQ(parsed.program->child(1)->kind, NodeKind::VarDef);
}

TEST(SyntaxError, StopsAtTheErrorLimit) {
    std::string source;
    for (int i = 0; i < 500; ++i) source += "x = ;\n";
    ParsedSource parsed(source);
    EXPECT_TRUE(parsed.diagnostics.limitReached());
    EXPECT_EQ(parsed.diagnostics.count(), Diagnostics::kDefaultLimit);
    EXPECT_EQ(parsed.diagnostics.entries().back().message, "too many errors; stopping here");
}

}  // namespace
}  // namespace lsc::testing
