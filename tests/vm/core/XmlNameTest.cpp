/*
 * Checks which strings count as XML names, where the character classes behind that begin and end,
 * and how text is escaped for element content and for attribute values. The fixture's helpers turn
 * literals into engine strings and results into UTF-8, so that a test compares plain text. Strings
 * with an embedded NUL are built in the tests with an explicit length, as the helpers take C
 * strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/XmlNames.h"

namespace vexcore::testing {
namespace {

class XmlNameTest : public ThrowTest {
protected:
    // The length comes from the view, so the empty name reaches the check as a real empty string;
    // null is tested apart.
    bool isName(std::u16string_view units) {
        return XmlNames::isName(String::createUTF16(&core(), units.data(), static_cast<int32_t>(units.size()), 1));
    }
    std::string element(const char* value, bool trim) {
        return utf8(XmlNames::escapeElementValue(&core(), text(value), trim));
    }
    std::string attribute(const char* value) { return utf8(XmlNames::escapeAttributeValue(&core(), text(value))); }
};

TEST_F(XmlNameTest, NamesFollowTheNCNameProduction) {
    struct Case {
        std::u16string_view name;
        bool valid;
    };
    // Several characters appear twice because position decides: U+00B7 and U+0300 may follow a
    // letter but not start a name. U+00D7 is refused in both places, and a colon is refused
    // anywhere.
    const Case cases[] = {
        {u"a", true},           {u"_", true},          {u"_x1", true},         {u"a-b.c_d", true},
        {u"\u00C0lpha", true},  {u"\u4E00", true},     {u"\u3007", true},      {u"a\u00B7", true},
        {u"a\u0300", true},     {u"a\u0660", true},    {u"a\u3005", true},     {u"", false},
        {u"1abc", false},       {u"-abc", false},      {u".abc", false},       {u"\u00B7a", false},
        {u"\u0300a", false},    {u"a:b", false},       {u":a", false},         {u"a b", false},
        {u"a\u00D7", false},    {u"\u00D7", false},    {u"a$", false},         {u"\uFFFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isName(c.name), c.valid) << std::string(c.name.begin(), c.name.end());
    }
    EXPECT_FALSE(XmlNames::isName(nullptr));
}

TEST_F(XmlNameTest, CharacterClassesAtTheirEdges) {
    EXPECT_TRUE(XmlNames::isLetter(u'A'));
    EXPECT_TRUE(XmlNames::isLetter(u'z'));
    // '@' and '[' are the direct neighbours of 'A' and 'Z', so a range that is one too wide fails
    // here.
    EXPECT_FALSE(XmlNames::isLetter(u'@'));
    EXPECT_FALSE(XmlNames::isLetter(u'['));
    EXPECT_TRUE(XmlNames::isLetter(u'\u9FA5'));  // last Ideographic of the first block
    EXPECT_FALSE(XmlNames::isLetter(u'\u9FA6'));
    EXPECT_TRUE(XmlNames::isLetter(u'\uD7A3'));  // last Hangul syllable
    EXPECT_FALSE(XmlNames::isLetter(u'\uD7A4'));
    EXPECT_TRUE(XmlNames::isDigit(u'0'));
    EXPECT_TRUE(XmlNames::isDigit(u'\u0F29'));
    EXPECT_FALSE(XmlNames::isDigit(u'\u0F2A'));
    EXPECT_TRUE(XmlNames::isExtender(u'\u00B7'));
    EXPECT_TRUE(XmlNames::isExtender(u'\u30FE'));
    EXPECT_FALSE(XmlNames::isExtender(u'\u30FF'));
    EXPECT_TRUE(XmlNames::isCombiningChar(u'\u0300'));
    EXPECT_TRUE(XmlNames::isCombiningChar(u'\u309A'));
    EXPECT_FALSE(XmlNames::isCombiningChar(u'\u309B'));
}

TEST_F(XmlNameTest, ElementValuesEscapeMarkupAndTrim) {
    // Quotes stay as they are in element content. The ampersand of a new entity must not be
    // escaped again, or '<' would end up as "&amp;lt;".
    EXPECT_EQ(element("a<b>&c\"d'", false), "a&lt;b&gt;&amp;c\"d'");
    // Only the ends are trimmed; the space between x and y stays.
    EXPECT_EQ(element(" \t\r\n x y \n", true), "x y");
    EXPECT_EQ(element(" \t\r\n x y \n", false), " \t\r\n x y \n");
    EXPECT_EQ(element("   ", true), "") << "white space only trims to nothing";
    EXPECT_EQ(element("", true), "");
    const char16_t withNul[] = {u'a', 0, u'b'};
    EXPECT_EQ(utf8(XmlNames::escapeElementValue(&core(), String::createUTF16(&core(), withNul, 3), false)),
              "a&#x0;b");
    // Null is treated as empty text.
    EXPECT_EQ(utf8(XmlNames::escapeElementValue(&core(), nullptr, true)), "");
}

TEST_F(XmlNameTest, AttributeValuesEscapeQuotesAndLineEndsButKeepGreaterThan) {
    EXPECT_EQ(attribute("a<b>&c\"d'"), "a&lt;b>&amp;c&quot;d'");
    EXPECT_EQ(attribute("   "), "   ") << "nothing is trimmed";
    // An XML parser turns raw tabs and line ends in an attribute into spaces, so they survive only
    // as character references.
    EXPECT_EQ(attribute("x\ty\nz\r"), "x&#x9;y&#xA;z&#xD;");
    const char16_t withNul[] = {0, u'q'};
    EXPECT_EQ(utf8(XmlNames::escapeAttributeValue(&core(), String::createUTF16(&core(), withNul, 2))), "&#x0;q");
}

}  // namespace
}  // namespace vexcore::testing
