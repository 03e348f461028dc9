/*
 * Passes descriptor texts to checkDescriptorDocument and compares its verdict with the namespace,
 * application id or error it reports. The accepted and refused texts stand in tables, one document
 * a row, and each check works on its text alone. The last test closes the loop by checking the
 * text that builtInDescriptorDocument generates with the same checker.
 */
#include "platform/host/DescriptorDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

TEST(DescriptorDocumentTest, WellFormedDocuments) {
    struct Case {
        std::string text;
        std::string namespaceURI;
    };
    // The second text packs in what a parser may trip over: single quotes, spaces around "=", an
    // entity, and a CDATA section whose content looks like a tag. The third has no xmlns, which
    // gives an empty namespace and no error.
    const std::vector<Case> cases{
        {"<application xmlns=\"urn:a/3.5\"/>", "urn:a/3.5"},
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<application xmlns='urn:b' x = \"1\">\n <id>a &amp; b</id>"
         "<![CDATA[<not a tag>]]><?pi x?></application>\n<!-- after -->\n",
         "urn:b"},
        {"<application><initialWindow><content>m.lmv</content></initialWindow></application>", ""},
    };
    for (const Case& c : cases) {
        const DescriptorCheck check = checkDescriptorDocument(c.text);
        EXPECT_TRUE(check.wellFormed) << c.text << "\n" << check.error;
        EXPECT_EQ(check.namespaceURI, c.namespaceURI);
    }
}

TEST(DescriptorDocumentTest, MalformedDocumentsNameTheirLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases{
        {"", "line 1: no root element"},
        {"<app/>", "line 1: the root element is <app>, not <application>"},
        {"<application>\n<id>x</i>", "line 2: end tag </i> does not match"},
        {"<application>\n<id>", "line 2: element <id> is not closed"},
        {"<application/><application/>", "line 1: a second root element"},
        {"text<application/>", "line 1: text outside the root element"},
        {"<application a=1/>", "line 1: the value of a is not quoted"},
        {"<application a='1' a='2'/>", "line 1: attribute a is given twice"},
        {"<application a='1'b='2'/>", "line 1: attributes must be separated by white space"},
        {"<application a='1/>", "line 1: the value of a is not closed"},
        {"<application>\n\n<!-- open", "line 3: a comment is not closed"},
        {"<!DOCTYPE x><application/>", "line 1: document type declarations are not accepted"},
        {"<application", "line 1: a start tag is not closed"},
        {"<application></application", "line 1: an end tag is not closed"},
    };
    for (const Case& c : cases) {
        const DescriptorCheck check = checkDescriptorDocument(c.text);
        EXPECT_FALSE(check.wellFormed) << c.text;
        EXPECT_EQ(check.error, c.error) << c.text;
    }
}

TEST(DescriptorDocumentTest, TheIdIsTheRootsOwnChild) {
    // The nested id comes first in the text, so taking the first <id> found would give "nested".
    // The white space and line breaks around the root's own id are trimmed.
    const DescriptorCheck check = checkDescriptorDocument(
        "<application>\n  <fileTypes><fileType><id>nested</id></fileType></fileTypes>\n"
        "  <id>\n    com.example.game \n  </id>\n  <versionNumber>2.1.0</versionNumber>\n</application>");
    ASSERT_TRUE(check.wellFormed) << check.error;
    EXPECT_EQ(check.applicationId, "com.example.game");
    EXPECT_EQ(checkDescriptorDocument("<application/>").applicationId, "");
}

TEST(DescriptorDocumentTest, BuiltInDescriptorIsWellFormed) {
    const std::string text = builtInDescriptorDocument("urn:x/33.1", "a&b.lmv");
    const DescriptorCheck check = checkDescriptorDocument(text);
    EXPECT_TRUE(check.wellFormed) << check.error;
    EXPECT_EQ(check.namespaceURI, "urn:x/33.1");
    // A document that dropped or altered the movie name could still be well formed, so the escaped
    // name is looked for in the text itself.
    EXPECT_NE(text.find("<content>a&amp;b.lmv</content>"), std::string::npos);
}

}  // namespace
}  // namespace host
