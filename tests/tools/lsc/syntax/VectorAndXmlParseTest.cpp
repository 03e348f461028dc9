// Typed vectors and XML: type applications in types and expressions, vector literals, XML
// literals with embedded expressions, attribute and descendant names, filters, wildcards and
// `default xml namespace`.

#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// Each row is one directive with no errors; its dump on one line.
void expectOneLineDirectives(std::initializer_list<Case> cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        ParsedSource parsed(row.source);
        // Both asserts are fatal because the print below needs exactly one child. A failure leaves
        // this helper at once, so the rows after it are not run. Fatal asserts of this kind also
        // require the function to return void.
        ASSERT_EQ(parsed.errors(), "");
        ASSERT_EQ(parsed.program->children.size(), 1u);
        // Prints the directive itself and not the program, so the expected text has no Program
        // wrapper.
        EXPECT_EQ(TreePrinter::print(parsed.program->child(0), TreePrintOptions{.lineWidth = kOneLine}), row.expected);
    }
}

// The type argument is a child of the TypeName it applies to, so nesting in the source becomes
// nesting in the tree. Characters that elsewhere form one operator must be split here: '>>=' in
// the last variable row closes two applications and leaves '=' to start the initial value.
TEST(VectorParse, TypeApplicationsInTypes) {
    expectOneLineDirectives({
        {"var v:Vector.<int>;", "(VarDef _ (Binding v (TypeName Vector (TypeName int)) _))"},
        {"var v:Vector.<*>;", "(VarDef _ (Binding v (TypeName Vector (TypeName *)) _))"},
        {"var v:Vector.<a.b.C>;", "(VarDef _ (Binding v (TypeName Vector (TypeName a.b.C)) _))"},
        // '>>' and '>>>' close two and three applications.
        {"var v:Vector.<Vector.<int>>;",
         "(VarDef _ (Binding v (TypeName Vector (TypeName Vector (TypeName int))) _))"},
        {"var v:Vector.<Vector.<Vector.<int>>>;",
         "(VarDef _ (Binding v (TypeName Vector (TypeName Vector (TypeName Vector (TypeName int)))) _))"},
        // '>=' is the closing '>' and the initialiser's '='.
        {"var v:Vector.<int>= null;", "(VarDef _ (Binding v (TypeName Vector (TypeName int)) (Null)))"},
        {"var v:Vector.<Vector.<int>>= null;",
         "(VarDef _ (Binding v (TypeName Vector (TypeName Vector (TypeName int))) (Null)))"},
        {"function f(v:Vector.<String>):Vector.<Number> {}",
         "(FunctionDef f _ (Function f (Params (Param v (TypeName Vector (TypeName String)) _)) "
         "(TypeName Vector (TypeName Number)) (Block)))"},
    });
}

// In an expression the applied name is an Identifier under TypeApply, but what stands between the
// angle brackets is parsed as a type. So "new Vector.<Vector.<int>>()" has a TypeApply outside and
// a TypeName inside. VectorLiteral lists its element type first and then the elements; a trailing
// comma adds none, so "[1, 2,]" has two.
TEST(VectorParse, TypeApplicationsAndLiteralsInExpressions) {
    expectExpressions({
        {"Vector.<int>", "(TypeApply (Identifier Vector) (TypeName int))"},
        {"new Vector.<int>(3, true)", "(New (TypeApply (Identifier Vector) (TypeName int)) (Number 3) (True))"},
        {"new Vector.<Vector.<int>>()",
         "(New (TypeApply (Identifier Vector) (TypeName Vector (TypeName int))))"},
        {"x is Vector.<int>", "(Binary is (Identifier x) (TypeApply (Identifier Vector) (TypeName int)))"},
        {"new <int>[1, 2, 3]", "(VectorLiteral (TypeName int) (Number 1) (Number 2) (Number 3))"},
        {"new <String>[]", "(VectorLiteral (TypeName String))"},
        {"new <Vector.<int>>[new <int>[1]]",
         "(VectorLiteral (TypeName Vector (TypeName int)) (VectorLiteral (TypeName int) (Number 1)))"},
        {"new <int>[1, 2,].length",
         "(Member (VectorLiteral (TypeName int) (Number 1) (Number 2)) (Identifier length))"},
        // A comparison still parses: '<' after a value is no application.
        {"a.b < c", "(Binary < (Member (Identifier a) (Identifier b)) (Identifier c))"},
    });
}

// A trailing comma is accepted, but a gap between commas is not: "[1,,2]" is reported in column
// 17, at the second comma, where an element should have begun.
TEST(VectorParse, BadVectorSyntax) {
    const Case cases[] = {
        {"var v:Vector.<int;", "test.ls:1:18: error: [L1010] expected '>' to close the type parameter but found ';'\n"},
        {"x = new <int>[1,,2];", "test.ls:1:17: error: [L1036] a vector literal cannot leave out elements\n"},
        {"x = new <int>(1);", "test.ls:1:14: error: [L1010] expected '[' to start the vector literal but found '('\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        // Only the error text matters here, so a temporary is enough; it lives until the whole
        // comparison has been evaluated.
        EXPECT_EQ(ParsedSource(row.source).errors(), row.expected);
    }
}

// A literal becomes a run of String pieces with an XmlEmbed wherever braces hold an expression;
// without any, it is a single String. The embed is marked content, attribute or name after the
// place where it stands. An element inside an embedded expression is a complete XmlLiteral of its
// own.
TEST(XmlParse, Literals) {
    // Quotes decide whether braces count: c='{x}' stays text, while b={x + 1} is an expression,
    // and the neighbouring strings gain the quotes that the source lacks. In "{ {k: 1}.k }" the
    // inner braces belong to an object, so the embed ends at the matching brace and not at the
    // first. Comments, CDATA and processing instructions are kept as text, whatever markup they
    // contain. For a list the '<>' and '</>' are dropped, and the list flag records them.
    expectExpressions({
        {"<a/>", "(XmlLiteral (String \"<a/>\"))"},
        {"<a b=\"1\" c='{x}'>text</a>", "(XmlLiteral (String \"<a b=\\\"1\\\" c='{x}'>text</a>\"))"},
        {"<a>{x}</a>", "(XmlLiteral (String \"<a>\") (XmlEmbed content (Identifier x)) (String \"</a>\"))"},
        {"<a b={x + 1}/>",
         "(XmlLiteral (String \"<a b=\\\"\") (XmlEmbed attribute (Binary + (Identifier x) (Number 1))) "
         "(String \"\\\"/>\"))"},
        {"<{tag} {name}=\"v\">t</{tag}>",
         "(XmlLiteral (String \"<\") (XmlEmbed name (Identifier tag)) (String \" \") (XmlEmbed name (Identifier name)) "
         "(String \"=\\\"v\\\">t</\") (XmlEmbed name (Identifier tag)) (String \">\"))"},
        {"<a><b>{ {k: 1}.k }</b><!-- c --><![CDATA[<x>]]><?pi d?></a>",
         "(XmlLiteral (String \"<a><b>\") (XmlEmbed content (Member (Object (Property (Identifier k) (Number 1))) "
         "(Identifier k))) (String \"</b><!-- c --><![CDATA[<x>]]><?pi d?></a>\"))"},
        {"<><a/><b/></>", "(XmlLiteral {list} (String \"<a/><b/>\"))"},
        {"<!-- note -->", "(XmlLiteral (String \"<!-- note -->\"))"},
        {"<a>{<b>{1}</b>}</a>",
         "(XmlLiteral (String \"<a>\") (XmlEmbed content (XmlLiteral (String \"<b>\") (XmlEmbed content (Number 1)) "
         "(String \"</b>\"))) (String \"</a>\"))"},
        {"<a/>.@b", "(Member (XmlLiteral (String \"<a/>\")) (AttributeName (Identifier b)))"},
        {"x < y", "(Binary < (Identifier x) (Identifier y))"},
    });
}

// Line breaks inside the literal must still be counted, both for the embedded expression and for
// the code that follows. Otherwise later errors would be reported on the wrong line.
TEST(XmlParse, LiteralsSpanLinesAndLexingGoesOnAfterThem) {
    ParsedSource parsed("var x = <a>\n  <b>{y}</b>\n</a>;\nvar z = 1;");
    ASSERT_EQ(parsed.errors(), "");
    ASSERT_EQ(parsed.program->children.size(), 2u);
    // Walks from the VarDef to its Binding and on to the initial value. Index 1 is used both times
    // because slot 0 holds the optional part printed as an underscore.
    const Node* literal = parsed.program->child(0)->child(1)->child(1);
    ASSERT_EQ(literal->kind, NodeKind::XmlLiteral);
    EXPECT_EQ(literal->child(1)->location.line, 2u);
    EXPECT_EQ(literal->child(1)->child(0)->location.line, 2u);
    EXPECT_EQ(literal->child(1)->child(0)->location.column, 7u);
    EXPECT_EQ(parsed.program->child(1)->location.line, 4u);
}

// A single dot gives Member and two dots give Descendants, whatever kind of name follows. Inside a
// filter an attribute needs no object before it, so "(@id == 2)" starts with a bare AttributeName.
// The filter result can be continued like any value, as ".@c" shows. A '*' where a name or an
// operand is expected is a Wildcard, not a multiplication.
TEST(XmlParse, NamesFiltersAndDescendants) {
    expectExpressions({
        {"x.@id", "(Member (Identifier x) (AttributeName (Identifier id)))"},
        {"x.@*", "(Member (Identifier x) (AttributeName (Wildcard)))"},
        {"x.@[n]", "(Member (Identifier x) (AttributeName {computed} (Identifier n)))"},
        {"x.@ns::id", "(Member (Identifier x) (AttributeName (QualifiedName (Identifier ns) (Identifier id))))"},
        {"x.*", "(Member (Identifier x) (Wildcard))"},
        {"x..item", "(Descendants (Identifier x) (Identifier item))"},
        {"x..@id", "(Descendants (Identifier x) (AttributeName (Identifier id)))"},
        {"x..*", "(Descendants (Identifier x) (Wildcard))"},
        {"x.ns::item", "(Member (Identifier x) (QualifiedName (Identifier ns) (Identifier item)))"},
        {"x.*::item", "(Member (Identifier x) (QualifiedName (Wildcard) (Identifier item)))"},
        {"*::item", "(QualifiedName (Wildcard) (Identifier item))"},
        {"ns::*", "(QualifiedName (Identifier ns) (Wildcard))"},
        {"x.item.(@id == 2)",
         "(Filter (Member (Identifier x) (Identifier item)) (Binary == (AttributeName (Identifier id)) (Number 2)))"},
        {"x..a.(b > 1).@c",
         "(Member (Filter (Descendants (Identifier x) (Identifier a)) (Binary > (Identifier b) (Number 1))) "
         "(AttributeName (Identifier c)))"},
        {"delete x.@a", "(Unary delete (Member (Identifier x) (AttributeName (Identifier a))))"},
        {"x.@a = 1", "(Assign = (Member (Identifier x) (AttributeName (Identifier a))) (Number 1))"},
    });
}

// 'default' also opens a switch clause, so at the start of a directive the words after it decide
// the meaning.
TEST(XmlParse, DefaultXmlNamespace) {
    expectOneLineDirectives({
        {"default xml namespace = \"urn:a\";", "(DefaultXmlNamespace (String \"urn:a\"))"},
        {"default xml namespace = ns;", "(DefaultXmlNamespace (Identifier ns))"},
    });
}

// The position depends on what went missing. An element that is never closed is reported at the
// end of input, column 12 of "x = <a>text", but an attribute value that is never closed is
// reported where the literal starts, column 5. A closing tag that does not match is reported at
// that tag.
TEST(XmlParse, BadXml) {
    const Case cases[] = {
        {"x = <a>text</b>;", "test.ls:1:12: error: [L1055] the closing tag 'b' does not match 'a'\n"},
        {"x = <a>text", "test.ls:1:12: error: [L1049] unterminated XML literal\n"},
        {"x = <a b=1/>;", "test.ls:1:10: error: [L1053] expected a quoted value or {expression} for the attribute\n"},
        {"x = <a>{1 2}</a>;", "test.ls:1:11: error: [L1010] expected '}' to close the embedded expression but found number\n"},
        {"x = <>a</b>;", "test.ls:1:8: error: [L1048] expected '</>' to close the XML list\n"},
        {"x = <a b=\"1/>;", "test.ls:1:5: error: [L1052] unterminated attribute value in the XML literal\n"},
        {"x.@;", "test.ls:1:4: error: [L1010] expected an attribute name after '@' but found ';'\n"},
        {"default xml namespace \"a\";",
         "test.ls:1:23: error: [L1010] expected '=' after 'default xml namespace' but found string literal\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(ParsedSource(row.source).errors(), row.expected);
    }
}

}  // namespace
}  // namespace lsc::testing
