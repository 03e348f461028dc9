/*
 * Drives XMLScanner on its own, with no tree built, and checks the tokens, error codes, decoded
 * ranges and source length it reports. The caller owns one XMLScanTag and passes it to getNext()
 * again and again; its contents are good for the current token only, so they are read before the
 * next call. Any result other than kToken ends the loop, and kEnd is the only one that means
 * success.
 */
#include "tests/vm/xml/XmlTestSupport.h"
#include "vm/xml/XMLScanner.h"

namespace vexcore::testing {
namespace {

class XMLScannerTest : public XmlTest {
protected:
    // The tokens of a text as "type:text" words, attributes as name=value, empty tags marked "/".
    std::string tokens(const char* source, bool ignoreWhitespace = false) {
        XMLScanner scanner(vm(), str(source), true);
        scanner.ignoreWhitespace = ignoreWhitespace;
        XMLScanTag tag(vm().gc());
        std::string out;
        XMLScanResult result;
        while ((result = scanner.getNext(tag)) == XMLScanResult::kToken) {
            out += std::to_string(static_cast<int>(tag.type)) + ":" + utf8(tag.text);
            for (uint32_t i = 0; i < tag.attributeCount(); ++i) {
                out += " " + utf8(tag.attributeName(i)) + "=" + utf8(tag.attributeValue(i));
            }
            out += tag.empty ? "/|" : "|";
        }
        // The code goes behind the tokens already read, so a scan that fails halfway never equals
        // the expected string of a complete one.
        if (result != XMLScanResult::kEnd) out += "error " + std::to_string(static_cast<int>(result));
        return out;
    }
};

TEST_F(XMLScannerTest, TokenTypesAndTheirText) {
    // An end tag shares type 1 with start tags and is told apart by the slash in its text. CDATA,
    // comments and instructions lose their delimiters, while the document type keeps its markup
    // whole.
    EXPECT_EQ(tokens("<?xml version='1.0'?><!DOCTYPE d [<!ENTITY e 'v'>]><a x='1'>t<![CDATA[c]]><!--m--><?p b?></a>"),
              "13:xml version='1.0'|10:<!DOCTYPE d [<!ENTITY e 'v'>]>|1:a x=1|3:t|4:c|8:m|7:p b|1:/a|");
    EXPECT_EQ(tokens("<a/><b />"), "1:a/|1:b/|");
    EXPECT_EQ(tokens(" x <a> "), "3: x |1:a|3: |");
    // The scanner drops leading space and tokens made of nothing but space; the space after x is
    // still there.
    EXPECT_EQ(tokens(" x <a> ", true), "3:x |1:a|");
}

TEST_F(XMLScannerTest, ErrorCodes) {
    struct Case {
        const char* source;
        XMLScanResult result;
    };
    // The inner "<" of the document type uses up the only ">", and the ">" inside the open quote
    // does not end the tag.
    const Case cases[] = {
        {"<![CDATA[x", XMLScanResult::kUnterminatedCData},
        {"<?xml v", XMLScanResult::kUnterminatedXmlDeclaration},
        {"<!DOCTYPE <>", XMLScanResult::kUnterminatedDocType},
        {"<!-- x --", XMLScanResult::kUnterminatedComment},
        {"<a b>", XMLScanResult::kMalformedElement},
        {"<a b='x>", XMLScanResult::kUnterminatedAttribute},
        {"<?p", XMLScanResult::kUnterminatedProcessingInstruction},
    };
    for (const Case& c : cases) {
        XMLScanner scanner(vm(), str(c.source), true);
        XMLScanTag tag(vm().gc());
        EXPECT_EQ(scanner.getNext(tag), c.result) << c.source;
    }
}

TEST_F(XMLScannerTest, UnescapeLeavesPlainRangesAsSubstrings) {
    String* source = str("abc&amp;def");
    XMLScanner scanner(vm(), source, true);
    EXPECT_EQ(utf8(scanner.unescape(0, 3, false)), "abc");
    // The range is start and end index, the end excluded: 3 + 5 + 3 = 11 units in, 7 out. The last
    // argument asks for an interned result.
    EXPECT_EQ(utf8(scanner.unescape(0, 11, false)), "abc&def");
    EXPECT_TRUE(scanner.unescape(0, 3, true)->isInterned());
    EXPECT_EQ(scanner.unescape(4, 4, false)->length(), 0);
}

TEST_F(XMLScannerTest, NulCutsTheSourceUnlessKept) {
    const char text[] = "<a/>\0<b/>";
    String* source = vm().newStringLatin1(text, sizeof text - 1);
    XMLScanner cut(vm(), source, false);
    EXPECT_EQ(cut.length(), 4);
    XMLScanner kept(vm(), source, true);
    EXPECT_EQ(kept.length(), 9);
    String* leading = vm().newStringLatin1(text + 4, 5);
    // This source begins at the NUL, so cutting leaves nothing.
    EXPECT_EQ(XMLScanner(vm(), leading, false).length(), 0);
}

}  // namespace
}  // namespace vexcore::testing
