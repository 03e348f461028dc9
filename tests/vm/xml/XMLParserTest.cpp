/*
 * Parses short XML texts through XMLTreeBuilder and compares the trees, usually as the compact
 * string from dump(), with trees written out by hand. The settings and compatibility flags sit in
 * the fixture's context and are read while parsing, so a test changes them before the parse they
 * should affect; SetUp builds a new context, so no change reaches the next test. Refused input is
 * observed through the error id that parseErrorId() or errorOf() hands back. The last tests call
 * toXMLList() and parse() directly, because toXML() shows neither lists nor the wrapper element.
 */
#include "tests/vm/xml/XmlTestSupport.h"

namespace vexcore::testing {
namespace {

class XMLParserTest : public XmlTest {};

TEST_F(XMLParserTest, TextConversionOfSimpleInputs) {
    // Empty input still yields a node, a text node with an empty value, so callers need no null
    // check here. parse() without a wrapper returns null for the same input.
    XMLNode* empty = toXML("");
    EXPECT_EQ(empty->kind(), XMLNodeKind::kText);
    EXPECT_EQ(utf8(empty->value()), "");
    EXPECT_EQ(dump(toXML("abc")), "'abc'");
    XMLNode* spaced = toXML("  <a/>  ");
    EXPECT_EQ(dump(spaced), "a()");
    EXPECT_EQ(spaced->parent(), nullptr);
    // Space around a single element is dropped by the conversion itself. Turning the setting off
    // therefore changes nothing here, though it does keep space inside an element.
    settings().ignoreWhitespace = false;
    EXPECT_EQ(dump(toXML("  <a/>  ")), "a()");
}

TEST_F(XMLParserTest, EveryNodeKindWithTheDefaultSettings) {
    // Comments and processing instructions are dropped; whitespace between tags is skipped.
    const char* text = "<?xml version='1.0'?><!DOCTYPE r [<!ELEMENT r ANY>]>\n<r>\n  <!-- note -->\n  <?pi body?>\n"
                       "  <e a='1'>t</e>\n  <![CDATA[<raw> & ]]>\n</r>";
    // The CDATA content keeps its trailing space although whitespace is ignored: trimming applies
    // to plain text only.
    EXPECT_EQ(dump(toXML(text)), "r(e[a=1]('t'),<![CDATA[<raw> & ]]>)");
}

TEST_F(XMLParserTest, EveryNodeKindKeptWhenNothingIsIgnored) {
    settings().ignoreComments = false;
    settings().ignoreProcessingInstructions = false;
    settings().ignoreWhitespace = false;
    // The run of spaces after an instruction's target is not part of its value. For the bare
    // "<?pi?>" the value is empty, and the space in the expected text comes from dump().
    EXPECT_EQ(dump(toXML("<r> <!-- c --><?pi  some data?><?pi?><![CDATA[x]]></r>")),
              "r(' ',<!-- c -->,<?pi some data?>,<?pi ?>,<![CDATA[x]]>)");
}

TEST_F(XMLParserTest, EachSettingAloneDecidesItsKind) {
    struct Case {
        bool ignoreComments, ignoreInstructions, ignoreWhitespace;
        const char* expected;
    };
    // In the fourth row the comment and the instruction are dropped but the spaces after them
    // stay. They remain two separate text nodes, ' ' and ' ', and are not merged into one.
    const Case cases[] = {
        {true, true, true, "a(b(),'hi')"},
        {false, true, true, "a(<!--c-->,b(),'hi')"},
        {true, false, true, "a(<?p q?>,b(),'hi')"},
        {true, true, false, "a(' ',' ',b(),'  hi  ')"},
        {false, false, false, "a(<!--c-->,' ',<?p q?>,' ',b(),'  hi  ')"},
    };
    for (const Case& c : cases) {
        // Each row assigns all three settings, so no row depends on what the one before it left
        // behind.
        settings().ignoreComments = c.ignoreComments;
        settings().ignoreProcessingInstructions = c.ignoreInstructions;
        settings().ignoreWhitespace = c.ignoreWhitespace;
        EXPECT_EQ(dump(toXML("<a><!--c--> <?p q?> <b/>  hi  </a>")), c.expected)
            << c.ignoreComments << c.ignoreInstructions << c.ignoreWhitespace;
    }
}

TEST_F(XMLParserTest, WhitespaceTrimmingOnlyWithIgnoreWhitespace) {
    EXPECT_EQ(dump(toXML("<a>  hi  </a>")), "a('hi')");
    // Tab, carriage return, line feed and space are trimmed at both ends, while the space between
    // the words stays.
    EXPECT_EQ(dump(toXML("<a>\t\r\n hi there \n</a>")), "a('hi there')");
    settings().ignoreWhitespace = false;
    EXPECT_EQ(dump(toXML("<a>  hi  </a>")), "a('  hi  ')");
    // Other spaces (here no-break space) are not whitespace.
    settings().ignoreWhitespace = true;
    EXPECT_EQ(dump(toXML("<a>\xC2\xA0hi</a>")), "a('\xC2\xA0hi')");
}

TEST_F(XMLParserTest, EntitiesAndCharacterReferences) {
    XMLNode* a = toXML("<a>&lt;&#65;&#x42;&nbsp;&bogus;&#xZZ;&x;</a>");
    String* text = a->childAt(0)->value();
    // The three decoded characters and the no-break space take 4 units. The unknown references
    // stay as written and take 7 + 6 + 3 = 16, which makes 20. The assertion stops the test before
    // the indexed reads below if the length differs.
    ASSERT_EQ(text->length(), 20);
    EXPECT_EQ(text->codeUnitAt(3), 160);
    EXPECT_EQ(utf8(text->substring(0, 3)), "<AB");
    EXPECT_EQ(utf8(text->substring(4, 20)), "&bogus;&#xZZ;&x;");

    struct Case {
        const char* input;
        const char* text;
    };
    const Case cases[] = {
        {"<a>&amp;&quot;&apos;&gt;</a>", "&\"'>"},
        {"<a>&#X41;</a>", "&#X41;"},         // upper-case X is not a hexadecimal reference
        {"<a>&#65536;</a>", "&#65536;"},     // beyond one code unit
        {"<a>&#x;&#;&;</a>", "&#x;&#;&;"},   // no digits, no name
        {"<a>&#x4a;&#x4A;</a>", "JJ"},       // either case of hexadecimal digits
        {"<a>&amp</a>", "&amp"},             // no semicolon
        {"<a>&AMP;&lt ;</a>", "&AMP;&lt ;"}, // names are exact
        {"<a>&a&amp;</a>", "&a&"},           // the first semicolon ends the name
        {"<a>&#0065;</a>", "A"},
    };
    // A reference that cannot be decoded is kept as text and raises no error. In "&a&amp;" only
    // the first ampersand fails: it is copied, and decoding goes on behind it, so the "&amp;" that
    // follows still becomes "&".
    for (const Case& c : cases) EXPECT_EQ(utf8(toXML(c.input)->childAt(0)->value()), c.text) << c.input;
}

TEST_F(XMLParserTest, EntitiesInNamesAndAttributeValues) {
    // The decoded apostrophe does not close the value, although the value is quoted with
    // apostrophes: the closing quote is looked for in the raw text.
    XMLNode* a = toXML("<a x='&lt;&#x263A;&apos;'/>");
    EXPECT_EQ(utf8(a->attributeAt(0)->value()), "<\xE2\x98\xBA'");
    // A decoded tag name is interned like any other.
    XMLNode* b = toXML("<b&#x41;/>");
    EXPECT_EQ(utf8(b->localName()), "bA");
    EXPECT_TRUE(b->localName()->isInterned());
}

TEST_F(XMLParserTest, CDataKeepsItsContentRaw) {
    // The section ends at the first "]]>" in a row. Neither "]] " nor "]>" alone closes it, so
    // both remain in the content.
    XMLNode* a = toXML("<a><![CDATA[&lt; <b> ]] ]>]]></a>");
    ASSERT_EQ(a->numChildren(), 1u);
    EXPECT_EQ(a->childAt(0)->kind(), XMLNodeKind::kCData);
    EXPECT_EQ(utf8(a->childAt(0)->value()), "&lt; <b> ]] ]>");
    // CDATA has a node kind of its own, but the name reported for it is that of text.
    EXPECT_EQ(utf8(a->childAt(0)->nodeKindName(vm())), "text");
}

TEST_F(XMLParserTest, DeclarationsAndDocTypesAreDropped) {
    EXPECT_EQ(dump(toXML("<A/>")), "A()");
    EXPECT_EQ(dump(toXML("<?XML version='1.0'?><a/>")), "a()");
    EXPECT_EQ(dump(toXML("<!doctype x><a/>")), "a()");
    EXPECT_EQ(dump(toXML("<!DOCTYPX><a/>")), "a()");
    // The ">" of the quoted "<x>" and that of the entity declaration each pair with an inner "<",
    // so the declaration ends only at the last ">".
    EXPECT_EQ(dump(toXML("<!DOCTYPE a [<!ENTITY e '<x>'>]><a/>")), "a()");
}

TEST_F(XMLParserTest, AttributesInSourceOrderWithoutSeparatingSpace) {
    XMLNode* a = toXML("<a x='1'y=\"2\"  z = '3' />");
    EXPECT_EQ(dump(a), "a[x=1 y=2 z=3]()");
    EXPECT_EQ(a->attributeAt(0)->parent(), a);
    // An attribute knows its element as parent but is not among its children, hence the index -1.
    EXPECT_EQ(a->attributeAt(0)->childIndex(), -1);
    EXPECT_EQ(utf8(a->attributeAt(0)->nodeKindName(vm())), "attribute");
}

TEST_F(XMLParserTest, NamespaceDeclarationsAndPrefixes) {
    XMLNode* a = toXML("<a xmlns='d' xmlns:p='u' p:x='1' y='2'><p:b/><c/></a>");
    EXPECT_EQ(dump(a), "{d}a[{u}x=1 y=2]({u}b(),{d}c())");
    // Declarations are stored as namespaces and not as attributes: four are written in the tag,
    // and two land in each list.
    EXPECT_EQ(a->numNamespaces(), 2u);
    EXPECT_EQ(a->numAttributes(), 2u);
    // The attribute without a prefix is in no namespace.
    EXPECT_TRUE(a->attributeAt(1)->nameNamespace(context().publicNamespace)->isPublic());
    // The declaration keyword ignores case.
    EXPECT_EQ(dump(toXML("<XMLNS:p xmlns:XMLNS='v' XmLnS:q='w'/>")), "{v}p()");
}

TEST_F(XMLParserTest, NearestDeclarationWins) {
    XMLNode* a = toXML("<p:a xmlns:p='outer'><p:b xmlns:p='inner'><p:c/></p:b><p:d/></p:a>");
    // The inner binding of p covers b and its child c and ends with b's end tag, so d sees the
    // outer one again.
    EXPECT_EQ(dump(a), "{outer}a({inner}b({inner}c()),{outer}d())");
    // An empty default declaration cancels the inherited one, for b and for what lies below it.
    EXPECT_EQ(dump(toXML("<a xmlns='d'><b xmlns=''><c/></b></a>")), "{d}a(b(c()))");
}

TEST_F(XMLParserTest, XmlPrefixIsAlwaysBound) {
    XMLNode* a = toXML("<xml:a xml:lang='en'></xml:a>");
    EXPECT_EQ(dump(a), "{http://www.w3.org/XML/1998/namespace}a[{http://www.w3.org/XML/1998/namespace}lang=en]()");
}

TEST_F(XMLParserTest, PrefixedDeclarationWithEmptyUriDeclaresNothing) {
    // The declaration by itself parses, as the next lines show. The error comes from p:b, whose
    // prefix is left unbound.
    EXPECT_EQ(parseErrorId("<a xmlns:p=''><p:b/></a>"), 1083);
    XMLNode* a = toXML("<a xmlns:p=''/>");
    EXPECT_EQ(a->numNamespaces(), 0u);
}

TEST_F(XMLParserTest, EndTagsThatNameTheElementDirectly) {
    EXPECT_EQ(dump(toXML("<p:a xmlns:p='u'><p:b></p:b></p:a>")), "{u}a({u}b())");
    EXPECT_EQ(dump(toXML("<a><b></b></a>")), "a(b())");
}

TEST_F(XMLParserTest, EndTagOfAnElementInAnotherNamespaceDependsOnTheSwitch) {
    context().compatibility.flags &= static_cast<uint16_t>(~XMLContext::kStrictEndTagNamespace);
    // With the switch off, an element outside the default namespace is closed even by an end tag
    // with a different name. An element inside it must still match, so "<a></b>" fails either way.
    EXPECT_EQ(dump(toXML("<p:a xmlns:p='u'></b>")), "{u}a()");
    EXPECT_EQ(dump(toXML("<a xmlns='u'></a>")), "{u}a()");
    EXPECT_EQ(parseErrorId("<a></b>"), 1085);
    context().compatibility.flags |= XMLContext::kStrictEndTagNamespace;
    EXPECT_EQ(parseErrorId("<p:a xmlns:p='u'></b>"), 1085);
    EXPECT_EQ(parseErrorId("<p:a xmlns:p='u'></a>"), 1085);
    // Strict: the local name alone closes an element of the default namespace.
    context().defaultNamespace = XMLNamespaces::make(context(), str(""), str("u"));
    EXPECT_EQ(dump(toXML("<p:a xmlns:p='u'></a>")), "{u}a()");
}

TEST_F(XMLParserTest, NulEndsTheDocumentUnlessTheSwitchIsSet) {
    const char text[] = "<a/>\0junk";
    // The length is passed explicitly because a C string would end at the embedded NUL.
    String* source = vm().newStringLatin1(text, sizeof text - 1);
    context().compatibility.flags &= static_cast<uint16_t>(~XMLContext::kNoNulTruncation);
    EXPECT_EQ(dump(XMLTreeBuilder::toXML(context(), source)), "a()");
    context().compatibility.flags |= XMLContext::kNoNulTruncation;
    int32_t id = 0;
    (void)errorOf([&] { (void)XMLTreeBuilder::toXML(context(), source); }, &id);
    EXPECT_EQ(id, 1088);
}

TEST_F(XMLParserTest, ShortTextsAndNamesAreInterned) {
    XMLNode* a = toXML("<a><b>short</b><c>a text of thirty-two code units!!</c></a>");
    EXPECT_TRUE(a->childAt(0)->childAt(0)->value()->isInterned());
    EXPECT_FALSE(a->childAt(1)->childAt(0)->value()->isInterned());
    // This compares pointers: the name is the very same interned object, not just equal text.
    EXPECT_EQ(a->childAt(0)->localName(), vm().internStringLatin1("b"));
}

TEST_F(XMLParserTest, ListConversion) {
    // The nameless outer tag only groups the items; it is not in the list, and the items have no
    // parent.
    XMLNodeList* list = XMLTreeBuilder::toXMLList(context(), str("<><a/><b>t</b></>"));
    ASSERT_EQ(list->length(), 2u);
    EXPECT_EQ(dump(list->get(0)), "a()");
    EXPECT_EQ(dump(list->get(1)), "b('t')");
    EXPECT_EQ(list->get(0)->parent(), nullptr);
    // Unlike toXML(), which makes an empty text node, empty input gives a list without items.
    EXPECT_EQ(XMLTreeBuilder::toXMLList(context(), str(""))->length(), 0u);
    EXPECT_EQ(XMLTreeBuilder::toXMLList(context(), str("x<a/>y"))->length(), 3u);
}

TEST_F(XMLParserTest, ConversionsNeedADefaultNamespace) {
    context().defaultNamespace = nullptr;
    int32_t id = 0;
    EXPECT_EQ(errorOf([&] { (void)toXML("<a/>"); }, &id), "Error #1082: No default namespace has been set.");
    EXPECT_EQ(id, 1082);
}

TEST_F(XMLParserTest, WithoutWrapperTheFirstNodeIsTheRoot) {
    // A null namespace asks for no wrapper element around the parsed nodes.
    XMLNode* root = XMLTreeBuilder::parse(context(), str("<a><b/></a>"), nullptr);
    EXPECT_EQ(dump(root), "a(b())");
    EXPECT_EQ(XMLTreeBuilder::parse(context(), str(""), nullptr), nullptr);
    // Nodes after a root that cannot hold them, and end tags before any element, are refused.
    int32_t id = 0;
    (void)errorOf([&] { (void)XMLTreeBuilder::parse(context(), str("<a/><b/>"), nullptr); }, &id);
    EXPECT_EQ(id, 1088);
    // Reset, so that the id of the previous failure cannot satisfy the next check.
    id = 0;
    (void)errorOf([&] { (void)XMLTreeBuilder::parse(context(), str("</a>"), nullptr); }, &id);
    EXPECT_EQ(id, 1088);
    // After the root's end tag the root stays current.
    EXPECT_EQ(dump(XMLTreeBuilder::parse(context(), str("<a></a><b/>"), nullptr)), "a(b())");
}

TEST_F(XMLParserTest, WrapperIsNamedParentInTheDefaultNamespace) {
    Namespace* ns = XMLNamespaces::make(context(), str(""), str("urn:d"));
    XMLNode* wrapper = XMLTreeBuilder::parse(context(), str("<a/>"), ns);
    // The child has no prefix and picks up urn:d from the wrapper, which carries the given
    // namespace as its one declaration.
    EXPECT_EQ(dump(wrapper), "{urn:d}parent({urn:d}a())");
    EXPECT_EQ(wrapper->numNamespaces(), 1u);
}

}  // namespace
}  // namespace vexcore::testing
