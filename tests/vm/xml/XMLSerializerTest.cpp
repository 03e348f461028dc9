/*
 * Writes trees with XMLSerializer and compares the text, or the tree parsed back from it, with
 * what is expected. toXMLString() gives escaped markup, while toString() gives the bare text of
 * simple content and markup otherwise. Layout settings are read when writing and parse settings
 * when parsing, so one tree can be written under several layouts, and a test sets ignoreWhitespace
 * or ignoreComments before it parses. Some nodes are put together by hand, because parsed names
 * come with a declared prefix and would not make the serializer invent one.
 */
#include "tests/vm/xml/XmlTestSupport.h"

namespace vexcore::testing {
namespace {

class XMLSerializerTest : public XmlTest {};

TEST_F(XMLSerializerTest, PrettyPrintingWithTheDefaultIndent) {
    EXPECT_EQ(xmlString(toXML("<a><b/><c/></a>")), "<a>\n  <b/>\n  <c/>\n</a>");
    EXPECT_EQ(xmlString(toXML("<a><b><c>t</c></b></a>")), "<a>\n  <b>\n    <c>t</c>\n  </b>\n</a>");
}

TEST_F(XMLSerializerTest, IndentAndPrettyPrintingSettings) {
    struct Case {
        bool pretty;
        int32_t indent;
        const char* expected;
    };
    // An indent of 0 still breaks lines, just without leading spaces. A negative indent switches
    // the layout off completely, with the same output as prettyPrinting set to false.
    const Case cases[] = {
        {true, 0, "<a>\n<b>\n<c/>\n</b>\n</a>"},
        {true, 4, "<a>\n    <b>\n        <c/>\n    </b>\n</a>"},
        {true, -1, "<a><b><c/></b></a>"},
        {false, 2, "<a><b><c/></b></a>"},
    };
    XMLNode* a = toXML("<a><b><c/></b></a>");
    for (const Case& c : cases) {
        settings().prettyPrinting = c.pretty;
        settings().prettyIndent = c.indent;
        EXPECT_EQ(xmlString(a), c.expected) << c.pretty << " " << c.indent;
    }
}

TEST_F(XMLSerializerTest, SingleTextChildStaysOnTheLine) {
    // The parser must keep the spaces here; otherwise the trimmed output below would say nothing
    // about the serializer.
    settings().ignoreWhitespace = false;
    XMLNode* a = toXML("<a>  hi  </a>");
    EXPECT_EQ(xmlString(a), "<a>hi</a>");
    settings().prettyIndent = -1;
    EXPECT_EQ(xmlString(a), "<a>  hi  </a>");
    settings().prettyPrinting = false;
    settings().prettyIndent = 2;
    EXPECT_EQ(xmlString(a), "<a>  hi  </a>");
}

TEST_F(XMLSerializerTest, MixedContentIsIndentedNodeByNode) {
    // Text stays on the line of its tag only as the sole child. Beside other nodes it gets an
    // indented line of its own.
    EXPECT_EQ(xmlString(toXML("<a>x<b/>y</a>")), "<a>\n  x\n  <b/>\n  y\n</a>");
}

TEST_F(XMLSerializerTest, EveryLeafKind) {
    settings().ignoreComments = false;
    settings().ignoreProcessingInstructions = false;
    XMLNode* a = toXML("<a><!-- c --><?pi body?><?bare?><![CDATA[<&>]]></a>");
    // The space after an instruction's target is written even when the value is empty, and CDATA
    // content is written without escaping.
    EXPECT_EQ(xmlString(a), "<a>\n  <!-- c -->\n  <?pi body?>\n  <?bare ?>\n  <![CDATA[<&>]]>\n</a>");
    EXPECT_EQ(xmlString(a->childAt(0)), "<!-- c -->");
    EXPECT_EQ(utf8(XMLSerializer::toString(context(), a->childAt(0))), "<!-- c -->");
}

TEST_F(XMLSerializerTest, Escaping) {
    // (Trimming would take the decoded tab at the end of the text.)
    settings().ignoreWhitespace = false;
    // Attribute and text both decode to the same five characters: quote, ampersand, less-than,
    // greater-than and tab. The attribute then escapes the quote and the tab but not ">", while
    // the text escapes ">" and leaves the quote and the tab alone.
    XMLNode* a = toXML("<a x='&quot;&amp;&lt;>&#9;'>\"&amp;&lt;&gt;&#9;</a>");
    settings().prettyPrinting = false;
    EXPECT_EQ(xmlString(a), "<a x=\"&quot;&amp;&lt;>&#x9;\">\"&amp;&lt;&gt;\t</a>");
    // An attribute alone is its escaped value without name or quotes.
    EXPECT_EQ(xmlString(a->attributeAt(0)), "&quot;&amp;&lt;>&#x9;");
    // toString() returns the decoded value, so nothing is escaped here.
    EXPECT_EQ(utf8(XMLSerializer::toString(context(), a->attributeAt(0))), "\"&<>\t");
    // 16-bit text escapes between runs of its own units alike, trimmed when printed pretty.
    XMLNode* wide = toXML("<a y='\xE2\x98\xBA&amp;'> \xE2\x98\xBA&amp;\xC3\xA9&lt;x </a>");
    EXPECT_EQ(xmlString(wide), "<a y=\"\xE2\x98\xBA&amp;\"> \xE2\x98\xBA&amp;\xC3\xA9&lt;x </a>");
    settings().prettyPrinting = true;
    // The same tree as above: only the written text is trimmed, the node keeps its spaces.
    EXPECT_EQ(xmlString(wide), "<a y=\"\xE2\x98\xBA&amp;\">\xE2\x98\xBA&amp;\xC3\xA9&lt;x</a>");
}

TEST_F(XMLSerializerTest, EscapingRoundTrips) {
    // The double-escaped ampersand in the first text must come back as "&amp;" and not collapse to
    // "&". Line breaks and tabs in an attribute must stay references.
    const char* texts[] = {
        "<a>&lt;tag&gt; &amp;amp; \"q\" 'a'</a>",
        "<a x=\"line&#xA;break&#xD;tab&#x9;&quot;\"/>",
        "<a>\xF0\x9F\x98\x80 \xE2\x98\xBA \xC3\xA9</a>",
        "<a x=\"\xF0\x9F\x98\x80\"/>",
        "<a>&#x0;</a>",
    };
    settings().prettyPrinting = false;
    for (const char* text : texts) {
        const std::string once = roundTrip(text);
        // The first output is the serializer's own spelling of the tree, so writing it a second
        // time must not change it. The comparison of trees below shows that nothing was lost on
        // the first pass.
        EXPECT_EQ(roundTrip(once), once) << text;
        EXPECT_TRUE(toXML(text)->equals(context(), toXML(once))) << text;
    }
    EXPECT_EQ(roundTrip("<a>\xF0\x9F\x98\x80</a>"), "<a>\xF0\x9F\x98\x80</a>");
}

// The text is kept in 8-bit units until a unit needs 16 bits: Latin-1 text stays 8-bit, and text
// before and after the first wider unit (Latin-1 units above 127 among it) comes back unchanged.
TEST_F(XMLSerializerTest, LatinOneAndWiderTextComeBackUnchanged) {
    struct Case {
        const char* text;
        bool eightBit;
    };
    // The first row stays within units up to 255. The second has Latin-1 text before and after its
    // one wider character, and the third begins with a character that needs two units.
    const Case cases[] = {
        {"<a>\xC3\xA9t\xC3\xA9 \xC3\xBF</a>", true},
        {"<a x=\"\xC3\xA9\"><b>\xC3\xA9</b><c>\xE2\x98\xBA</c><d>\xC3\xBF\xC3\x80</d><e/></a>", false},
        {"<a><b>\xF0\x9F\x98\x80</b><d>\xC3\xA9</d><c x=\"\xC3\xA9\"/></a>", false},
    };
    for (const bool pretty : {false, true}) {
        settings().prettyPrinting = pretty;
        for (const Case& c : cases) {
            const XMLNode* node = toXML(c.text);
            String* made = XMLSerializer::toXMLString(context(), node);
            EXPECT_EQ(made->is8Bit(), c.eightBit) << c.text;
            // Indented output still gives an equal tree, because the parser ignores whitespace by
            // default.
            EXPECT_TRUE(toXML(utf8(made))->equals(context(), toXML(c.text))) << c.text;
            // Only without indentation can the output match the input exactly; the inputs are
            // already written in the serializer's style.
            if (!pretty) {
                EXPECT_EQ(utf8(made), c.text);
            }
        }
    }
}

TEST_F(XMLSerializerTest, DeclarationsFollowTheAttributes) {
    EXPECT_EQ(roundTrip("<p:a xmlns:p='u' x='1'/>"), "<p:a x=\"1\" xmlns:p=\"u\"/>");
    // The child uses p without declaring it again, since its parent's declaration is in scope.
    EXPECT_EQ(roundTrip("<a xmlns='d' xmlns:p='u'><p:b p:y='2'/></a>"),
              "<a xmlns=\"d\" xmlns:p=\"u\"><p:b p:y=\"2\"/></a>");
}

TEST_F(XMLSerializerTest, ChildAloneDeclaresWhatItsAncestorsDeclare) {
    XMLNode* a = toXML("<a xmlns:p='u' xmlns:q='v'><p:b/></a>");
    settings().prettyPrinting = false;
    // Both declarations of the parent are written, also q, which the child never uses.
    EXPECT_EQ(xmlString(a->childAt(0)), "<p:b xmlns:p=\"u\" xmlns:q=\"v\"/>");
}

TEST_F(XMLSerializerTest, UndeclaredNamespacesGetMadeUpPrefixes) {
    settings().prettyPrinting = false;
    // An element in u with nothing in scope: the empty prefix.
    XMLNode* a = XMLElementNode::create(vm().gc(), nullptr);
    a->setQName(vm(), str("a"), XMLNamespaces::forUri(context(), str("u")));
    EXPECT_EQ(xmlString(a), "<a xmlns=\"u\"/>");
    // The empty prefix already taken by an enclosing declaration: "aaa", then "aab".
    XMLNode* outer = toXML("<o xmlns='other'/>");
    // The same node is now written with another prefix: it is picked anew on each write from what
    // is in scope and is not stored in the node.
    outer->appendChild(a);
    EXPECT_EQ(xmlString(outer), "<o xmlns=\"other\"><aaa:a xmlns:aaa=\"u\"/></o>");
    XMLNode* b = XMLElementNode::create(vm().gc(), nullptr);
    b->setQName(vm(), str("b"), XMLNamespaces::forUri(context(), str("w")));
    // Under a, the prefix aaa is already bound to u, so the namespace w gets the next one.
    a->appendChild(b);
    EXPECT_EQ(xmlString(outer), "<o xmlns=\"other\"><aaa:a xmlns:aaa=\"u\"><aab:b xmlns:aab=\"w\"/></aaa:a></o>");
}

TEST_F(XMLSerializerTest, AttributesInANamespaceNeverTakeTheEmptyPrefix) {
    settings().prettyPrinting = false;
    XMLNode* a = toXML("<a/>");
    XMLNode* attribute = XMLLeafNode::create(vm().gc(), XMLNodeKind::kAttribute, a, str("1"));
    attribute->setQName(vm(), str("x"), XMLNamespaces::forUri(context(), str("u")));
    // Passing the element to create() only names the parent; this call puts the attribute on the
    // element's list.
    a->addAttribute(attribute);
    // An attribute without a prefix would be read back as being in no namespace, so a prefix is
    // made up and declared.
    EXPECT_EQ(xmlString(a), "<a aaa:x=\"1\" xmlns:aaa=\"u\"/>");
    XMLNode* back = toXML(xmlString(a));
    EXPECT_EQ(dump(back), "a[{u}x=1]()");
    // A default declaration of the attribute's URI is passed over for a prefixed one.
    EXPECT_EQ(roundTrip("<a xmlns='u' xmlns:p='u' p:x='1'/>"), "<a p:x=\"1\" xmlns=\"u\" xmlns:p=\"u\"/>");
}

TEST_F(XMLSerializerTest, XmlNamespaceKeepsItsReservedPrefix) {
    const std::string out = roundTrip("<a xml:lang='en'><xml:b/></a>");
    // No declaration of the xml prefix is written, and the output still parses back to the same
    // tree, as the next line checks.
    EXPECT_EQ(out, "<a xml:lang=\"en\"><xml:b/></a>");
    EXPECT_EQ(dump(toXML(out)), dump(toXML("<a xml:lang='en'><xml:b/></a>")));
}

TEST_F(XMLSerializerTest, NamespaceUriIsEscaped) {
    const std::string out = roundTrip("<a xmlns:p='x?a=1&amp;b=&quot;2&quot;' p:x='1'/>");
    EXPECT_EQ(out, "<a p:x=\"1\" xmlns:p=\"x?a=1&amp;b=&quot;2&quot;\"/>");
    // The URI is held decoded and escaped only in the output, so parsing gives back the plain
    // ampersand and quotes.
    EXPECT_EQ(dump(toXML(out)), "a[{x?a=1&b=\"2\"}x=1]()");
}

TEST_F(XMLSerializerTest, ListsAreJoinedByLineFeeds) {
    XMLNodeList* list = XMLTreeBuilder::toXMLList(context(), str("<a/><b><c/></b>"));
    std::vector<XMLNode*> nodes{list->get(0), list->get(1)};
    settings().prettyPrinting = false;
    // The line feed separates the items of a list even with pretty printing off.
    EXPECT_EQ(utf8(XMLSerializer::listToXMLString(context(), nodes)), "<a/>\n<b><c/></b>");
    EXPECT_EQ(utf8(XMLSerializer::listToString(context(), nodes)), "<a/>\n<b><c/></b>");
    XMLNodeList* texts = XMLTreeBuilder::toXMLList(context(), str("x<![CDATA[y]]>"));
    std::vector<XMLNode*> textNodes{texts->get(0), texts->get(1)};
    EXPECT_TRUE(XMLSerializer::listHasSimpleContent(textNodes));
    // Text and CDATA both count as simple content. Such a list is joined without a separator,
    // giving "xy" and not two lines.
    EXPECT_EQ(utf8(XMLSerializer::listToString(context(), textNodes)), "xy");
}

TEST_F(XMLSerializerTest, ToStringOfSimpleContentIsItsText) {
    // The comment has to reach the tree for the next line to show that it neither adds text nor
    // makes the content complex.
    settings().ignoreComments = false;
    EXPECT_EQ(utf8(XMLSerializer::toString(context(), toXML("<a>a<!-- c -->b</a>"))), "ab");
    EXPECT_EQ(utf8(XMLSerializer::toString(context(), toXML("<a/>"))), "");
    EXPECT_EQ(utf8(XMLSerializer::toString(context(), toXML("<a>&lt;</a>"))), "<");
    // One child element is enough to make the content complex, and the result is then the full
    // markup, indented.
    EXPECT_EQ(utf8(XMLSerializer::toString(context(), toXML("<a><b>x</b></a>"))), "<a>\n  <b>x</b>\n</a>");
}

TEST_F(XMLSerializerTest, StartTagAlone) {
    EXPECT_EQ(utf8(XMLSerializer::startTagString(context(), toXML("<a x='1'><b/></a>"))), "<a x=\"1\">");
    // Without children there is no end tag to follow, so the start tag alone is already the closed
    // form.
    EXPECT_EQ(utf8(XMLSerializer::startTagString(context(), toXML("<a/>"))), "<a/>");
}

TEST_F(XMLSerializerTest, DeepTreesRaiseStackOverflowInsteadOfCrashing) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "<e>";
    for (int i = 0; i < 20000; ++i) text += "</e>";
    // Parsed before the limit is lowered, so that the tree exists and the first overflow comes
    // from writing it.
    XMLNode* deep = toXML(text);
    // Pretend the native stack ends a little below this frame.
    vm().setStackLimit(stackAddress() - 64 * 1024);
    ScriptException* thrown = catchThrow([&] { (void)XMLSerializer::toXMLString(context(), deep); });
    ASSERT_NE(thrown, nullptr);
    // The thrown value is a plain integer atom, not an error object.
    EXPECT_EQ(thrown->value(), VmCore::intToAtom(-1023));
    EXPECT_NE(catchThrow([&] { (void)deep->deepCopy(context()); }), nullptr);
    EXPECT_NE(catchThrow([&] { (void)deep->equals(context(), toXML(text)); }), nullptr);
    // Takes the pretended limit away again before the fixture is torn down.
    vm().setStackLimit(0);
}

}  // namespace
}  // namespace vexcore::testing
