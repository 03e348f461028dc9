/*
 * Feeds malformed and merely sloppy XML text to the parser and checks what a script would see. A
 * table pairs each bad input with its error number and message, and one loop parses every row and
 * compares both. Two further tests mark the other side of the line: input that must be accepted
 * although strict XML forbids some of it, and equal local names that do not clash.
 */
#include "tests/vm/xml/XmlTestSupport.h"

namespace vexcore::testing {
namespace {

class XMLParseErrorTest : public XmlTest {};

// One table row. The message is stored without its leading number, which the test puts in front,
// so the number is written only once per row.
struct BadInput {
    const char* input;
    int32_t id;
    const char* message;
};

// Every error the parser raises, with the text the script sees.
const BadInput kBadInputs[] = {
    {"<a/><b/>", 1088, "The markup in the document following the root element must be well-formed."},
    {"x<a/>", 1088, "The markup in the document following the root element must be well-formed."},
    {"</a>", 1088, "The markup in the document following the root element must be well-formed."},
    {"<a></a></a>", 1088, "The markup in the document following the root element must be well-formed."},
    {"<a>", 1085, "The element type \"a\" must be terminated by the matching end-tag \"</a>\"."},
    {"<a><b></a>", 1085, "The element type \"b\" must be terminated by the matching end-tag \"</b>\"."},
    {"<a><![CDATA[x</a>", 1091, "XML parser failure: Unterminated CDATA section."},
    {"<?xml version='1.0'<a/>", 1092, "XML parser failure: Unterminated XML declaration."},
    {"<!DOCTYPE a [<!ELEMENT a ANY>]<a/>", 1093, "XML parser failure: Unterminated DOCTYPE declaration."},
    {"<a><!-- x -></a>", 1094, "XML parser failure: Unterminated comment."},
    {"<a x=1/>", 1090, "XML parser failure: element is malformed."},
    {"<", 1090, "XML parser failure: element is malformed."},
    {"<a", 1090, "XML parser failure: element is malformed."},
    {"<a x='1'", 1090, "XML parser failure: element is malformed."},
    {"<a x/>", 1090, "XML parser failure: element is malformed."},
    {"<a =''/>", 1090, "XML parser failure: element is malformed."},
    {"< a/>", 1090, "XML parser failure: element is malformed."},
    {"<a x='<'/>", 1095, "XML parser failure: Unterminated attribute."},
    {"<a x='1/>", 1095, "XML parser failure: Unterminated attribute."},
    {"<a><?pi x</a>", 1097, "XML parser failure: Unterminated processing instruction."},
    {"<p:a/>", 1083, "The prefix \"p\" for element \"a\" is not bound."},
    {"<a b:z='1'/>", 1083, "The prefix \"b\" for element \"z\" is not bound."},
    {"<:a/>", 1084, "Element or attribute (\":a\") does not match QName production: QName::=(NCName':')?NCName."},
    {"<a:/>", 1084, "Element or attribute (\"a:\") does not match QName production: QName::=(NCName':')?NCName."},
    {"<a xmlns:='u'/>", 1084,
     "Element or attribute (\"xmlns:\") does not match QName production: QName::=(NCName':')?NCName."},
    {"<a :x='1'/>", 1084, "Element or attribute (\":x\") does not match QName production: QName::=(NCName':')?NCName."},
    {"<a x='1' x='2'/>", 1104, "Attribute \"x\" was already specified for element \"a\"."},
    {"<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", 1104, "Attribute \"x\" was already specified for element \"a\"."},
};

TEST_F(XMLParseErrorTest, EachBadInputRaisesItsTypeError) {
    for (const BadInput& bad : kBadInputs) {
        // Reset for every row, so an input that raises nothing fails with 0 instead of passing on
        // the number left by the row before.
        int32_t id = 0;
        const std::string message = errorOf([&] { (void)toXML(bad.input); }, &id);
        EXPECT_EQ(id, bad.id) << bad.input;
        // For the input "<" this expects "Error #1090: XML parser failure: element is malformed."
        // The input is printed on failure, since the rows share one check.
        EXPECT_EQ(message, "Error #" + std::to_string(bad.id) + ": " + bad.message) << bad.input;
    }
}

TEST_F(XMLParseErrorTest, LenientInputsThatAreAccepted) {
    // The scanner accepts much that is not well-formed; these must not raise.
    const char* accepted[] = {
        "<a x='1'y='2'/>", "<a>--</a>", "<a><!-- -- --></a>", "<a>x > y</a>", "<a>&undefined;</a>",
        "<a b='\"'/>", "<!DOCTYPE><a/>", "<a><!unknown/></a>",
    };
    for (const char* input : accepted) EXPECT_EQ(parseErrorId(input), 0) << input;
}

// Attributes clash only if URI and local name both match. Here the three are x in "u", x in "v"
// and x without a namespace. The table above has the opposite case, where p and q both mean "u"
// and error 1104 follows.
TEST_F(XMLParseErrorTest, TheSameLocalNameInTwoNamespacesIsNoDuplicate) {
    EXPECT_EQ(parseErrorId("<a xmlns:p='u' xmlns:q='v' p:x='1' q:x='2' x='3'/>"), 0);
}

}  // namespace
}  // namespace vexcore::testing
