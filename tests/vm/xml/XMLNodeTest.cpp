/*
 * Tests the XML tree node: child storage, insertion and replacement, namespaces, copying,
 * comparison, names and disposal. Trees are built by hand from small element and text helpers or
 * parsed from a literal, then compared as the compact text that dump() gives, such as
 * {u}a[x=1](b('t')) for URI, name, attributes and children. The parser and copy settings belong to
 * the fixture, so a test that needs comments or processing instructions in its tree turns the
 * ignore flags off before parsing.
 */
#include "tests/vm/xml/XmlTestSupport.h"
#include "vm/core/Multiname.h"
#include "vm/xml/XMLChildValue.h"
#include "vm/xml/XMLNotifier.h"

namespace vexcore::testing {
namespace {

// Records the notifications in order, so a test can check both how many came and what each one
// carried.
class RecordingNotifier final : public XMLNotifier {
public:
    void notifyTextSet(XMLNode* textNode, String* value, String* detail) override {
        calls.push_back({textNode, value, detail});
    }
    struct Call {
        XMLNode* node;
        String* value;
        String* detail;
    };
    std::vector<Call> calls;
};

class XMLNodeTest : public XmlTest {
protected:
    XMLElementNode* element(const char* name) {
        XMLElementNode* node = XMLElementNode::create(vm().gc(), nullptr);
        node->setQName(vm(), str(name), nullptr);
        return node;
    }
    XMLNode* text(const char* value) { return XMLLeafNode::create(vm().gc(), XMLNodeKind::kText, nullptr, str(value)); }
    // Joins the dumps of the direct children with commas. An empty slot prints as "null", which
    // makes gaps in the child list visible.
    std::string children(const XMLNode* node) {
        std::string out;
        for (uint32_t i = 0; i < node->numChildren(); ++i) {
            const XMLNode* child = node->childAt(i);
            out += (i ? "," : "") + (child == nullptr ? std::string("null") : dump(child));
        }
        return out;
    }
};

// Goes through the three sizes of child storage: none, one, several. An index past the end gives
// null in each of them, and after a deletion the remaining child reports its new index, here 0
// instead of 1.
TEST_F(XMLNodeTest, ChildrenMoveFromNoneToSingleToList) {
    XMLElementNode* a = element("a");
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(a->childAt(0), nullptr);
    a->appendChild(element("b"));
    EXPECT_EQ(a->numChildren(), 1u);
    EXPECT_EQ(a->childAt(0)->parent(), a);
    EXPECT_EQ(a->childAt(1), nullptr);
    a->appendChild(element("c"));
    EXPECT_EQ(children(a), "b(),c()");
    a->deleteByIndex(0);
    EXPECT_EQ(children(a), "c()");
    EXPECT_EQ(a->childAt(0)->childIndex(), 0);
}

TEST_F(XMLNodeTest, SetChildAtReplacesTheSingleChildOrGrowsTheList) {
    XMLElementNode* a = element("a");
    a->appendChild(element("b"));
    a->setChildAt(0, element("x"));
    EXPECT_EQ(children(a), "x()");
    XMLElementNode* two = element("t");
    two->appendChild(element("b"));
    two->appendChild(element("c"));
    // Writing at index 5 of a two-child list extends it to six slots, and slots 2 to 4 stay null.
    // Code that walks the children must therefore expect null entries.
    two->setChildAt(5, element("z"));
    EXPECT_EQ(children(two), "b(),c(),null,null,null,z()");
}

TEST_F(XMLNodeTest, InsertOfListsAndValues) {
    XMLElementNode* a = element("a");
    // An empty list is a valid value: it must leave the element without children, not with an
    // empty slot.
    a->insert(context(), 0, XMLChildValue::ofNodes({}));
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(a->childAt(0), nullptr);
    a->appendChild(element("first"));
    a->appendChild(element("last"));
    std::vector<XMLNode*> three{element("x"), element("y"), element("z")};
    // The three nodes take indexes 1 to 3 and "last" moves from 1 to 4. Each inserted node also
    // gets the element as its parent.
    a->insert(context(), 1, XMLChildValue::ofNodes(three));
    EXPECT_EQ(children(a), "first(),x(),y(),z(),last()");
    EXPECT_EQ(three[1]->parent(), a);
    a->insert(context(), 0, XMLChildValue::ofText(str("t")));
    a->insert(context(), 1, XMLChildValue::ofNode(element("n")));
    EXPECT_EQ(children(a), "'t',n(),first(),x(),y(),z(),last()");
}

// replace() returns the node it took out, or null when the index lay past the end and the value
// was appended.
TEST_F(XMLNodeTest, ReplaceByNodeTextAttributeAndList) {
    XMLElementNode* a = element("a");
    XMLNode* b = element("b");
    a->appendChild(b);
    // Past the end appends.
    EXPECT_EQ(a->replace(context(), 7, XMLChildValue::ofText(str("42")), nullptr), nullptr);
    EXPECT_EQ(children(a), "b(),'42'");
    // A node takes the place; the replaced one is detached.
    EXPECT_EQ(a->replace(context(), 0, XMLChildValue::ofNode(element("c")), nullptr), b);
    EXPECT_EQ(b->parent(), nullptr);
    // An attribute becomes a text node with its value.
    XMLNode* attribute = XMLLeafNode::create(vm().gc(), XMLNodeKind::kAttribute, nullptr, str("v"));
    attribute->setQName(vm(), str("x"), nullptr);
    (void)a->replace(context(), 1, XMLChildValue::ofNode(attribute), nullptr);
    EXPECT_EQ(children(a), "c(),'v'");
    // A list replaces the child by its nodes.
    std::vector<XMLNode*> two{element("p"), element("q")};
    (void)a->replace(context(), 0, XMLChildValue::ofNodes(two), nullptr);
    // Two nodes take the place of one, so the text that was at index 1 is now at index 2.
    EXPECT_EQ(children(a), "p(),q(),'v'");
}

// A node may not be put below itself. Here a is already the parent of b, so inserting a into b
// would close a loop, and so would replacing a child of b by b itself.
TEST_F(XMLNodeTest, CyclesAreRefusedAndLeaveTheTreeUnchanged) {
    XMLElementNode* a = element("a");
    XMLElementNode* b = element("b");
    a->appendChild(b);
    int32_t id = 0;
    EXPECT_EQ(errorOf([&] { b->insert(context(), 0, XMLChildValue::ofNode(a)); }, &id),
              "Error #1118: Illegal cyclical loop between nodes.");
    EXPECT_EQ(id, 1118);
    // The bad node comes second on purpose. The whole list has to be checked before the first node
    // is linked, or "ok" would stay in b after the error.
    std::vector<XMLNode*> list{element("ok"), a};
    EXPECT_EQ(errorOf([&] { b->insert(context(), 0, XMLChildValue::ofNodes(list)); }, &id).empty(), false);
    EXPECT_EQ(errorOf([&] { (void)b->replace(context(), 0, XMLChildValue::ofNode(b), nullptr); }, &id).empty(), false);
    EXPECT_EQ(b->numChildren(), 0u);
    EXPECT_EQ(children(a), "b()");
}

// Setting text in b reports to the notifier only when a node on the way up has a notification
// value. The first call finds none; after a gets one, changes in its child b are reported.
TEST_F(XMLNodeTest, TextSetIsNotifiedAlongTheChain) {
    RecordingNotifier notifier;
    context().notifier = &notifier;
    XMLElementNode* a = element("a");
    XMLElementNode* b = element("b");
    a->appendChild(b);
    (void)b->replace(context(), 0, XMLChildValue::ofText(str("no one listens")), nullptr);
    EXPECT_TRUE(notifier.calls.empty());
    a->setNotification(VmCore::intToAtom(7), context().publicNamespace);
    EXPECT_EQ(utf8(a->localName()), "a");
    (void)b->replace(context(), 0, XMLChildValue::ofText(str("new")), nullptr);
    ASSERT_EQ(notifier.calls.size(), 1u);
    EXPECT_EQ(utf8(notifier.calls[0].value), "new");
    // No detail was passed, so the notification carries the text that was replaced. The next call
    // passes its own detail, which is handed on as it is.
    EXPECT_EQ(utf8(notifier.calls[0].detail), "no one listens");
    (void)b->replace(context(), 5, XMLChildValue::ofText(str("more")), str("detail"));
    EXPECT_EQ(utf8(notifier.calls.back().detail), "detail");
}

// The prefix p can stand for only one URI per element. Once it means "new", names still in "old"
// must lose the prefix, or they would read as names in the wrong namespace.
TEST_F(XMLNodeTest, AddInScopeNamespaceReplacesAPrefixAndStripsIt) {
    XMLNode* a = toXML("<p:a xmlns:p='old' p:x='1'/>");
    a->addInScopeNamespace(context(), XMLNamespaces::make(context(), str("p"), str("new")));
    ASSERT_EQ(a->numNamespaces(), 1u);
    EXPECT_EQ(utf8(a->namespaceList()->get(0)->uri()), "new");
    // The names keep their URI without the prefix.
    EXPECT_EQ(dump(a), "{old}a[{old}x=1]()");
    EXPECT_EQ(XMLNamespaces::prefixOf(a->nameNamespace(nullptr)), nullptr);
    // The same prefix and URI twice leave one declaration.
    a->addInScopeNamespace(context(), XMLNamespaces::make(context(), str("p"), str("new")));
    EXPECT_EQ(a->numNamespaces(), 1u);
    // The empty prefix is not declared on an element of no namespace; namespaces without a prefix never.
    XMLNode* plain = toXML("<b/>");
    plain->addInScopeNamespace(context(), XMLNamespaces::make(context(), str(""), str("u")));
    plain->addInScopeNamespace(context(), XMLNamespaces::forUri(context(), str("u")));
    EXPECT_EQ(plain->numNamespaces(), 0u);
}

// The inner declaration of p hides the outer one, so "grand" is not collected. The result starts
// at the nearest element: p from b, then q from a.
TEST_F(XMLNodeTest, InScopeNamespacesNearestFirst) {
    XMLNode* a = toXML("<a xmlns:p='grand' xmlns:q='q'><b xmlns:p='parent'><c/></b></a>");
    XMLNode* c = a->childAt(0)->childAt(0);
    RCList<Namespace> collected(vm().gc(), 4);
    c->collectInScopeNamespaces(collected);
    ASSERT_EQ(collected.length(), 2u);
    EXPECT_EQ(utf8(collected.get(0)->uri()), "parent");
    EXPECT_EQ(utf8(collected.get(1)->uri()), "q");
    // The result is an index into the element's declarations, p at 0 and q at 1. A namespace with
    // a prefix must match in prefix and URI, so z with URI q gives -1, while one without a prefix
    // matches by URI alone.
    EXPECT_EQ(a->findInScopeNamespace(XMLNamespaces::make(context(), str("q"), str("q"))), 1);
    EXPECT_EQ(a->findInScopeNamespace(XMLNamespaces::forUri(context(), str("grand"))), 0);
    EXPECT_EQ(a->findInScopeNamespace(XMLNamespaces::make(context(), str("z"), str("q"))), -1);
}

// The copy has no parent and does not take over the notification value, and its attributes point
// to the copy, not to the source.
TEST_F(XMLNodeTest, DeepCopyFollowsTheSettings) {
    settings().ignoreComments = false;
    settings().ignoreProcessingInstructions = false;
    XMLNode* a = toXML("<p:a xmlns:p='u' x='1'><!--c--><?pi?><b>t</b></p:a>");
    a->setNotification(VmCore::intToAtom(1), context().publicNamespace);
    XMLNode* copy = a->deepCopy(context());
    EXPECT_EQ(dump(copy), dump(a));
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->numNamespaces(), 1u);
    EXPECT_EQ(copy->attributeAt(0)->parent(), copy);
    EXPECT_TRUE(isNullOrUndefinedAtom(copy->notification()));
    EXPECT_TRUE(copy->equals(context(), a));
    // The settings are read again when copying, so the comment kept by the parser is now left out
    // of the copy while the source still has it.
    settings().ignoreComments = true;
    EXPECT_EQ(dump(a->deepCopy(context())), "{u}a[x=1](<?pi ?>,b('t'))");
    settings().ignoreProcessingInstructions = true;
    EXPECT_EQ(dump(a->deepCopy(context())), "{u}a[x=1](b('t'))");
}

// Names compare by URI and local name, so p:a and q:a are equal when both prefixes mean "u". The
// node kind counts too: text and CDATA with the same characters differ.
TEST_F(XMLNodeTest, EqualityIgnoresAttributeOrderButNotChildOrder) {
    EXPECT_TRUE(toXML("<a x='1' y='2'/>")->equals(context(), toXML("<a y='2' x='1'/>")));
    EXPECT_FALSE(toXML("<a><b/><c/></a>")->equals(context(), toXML("<a><c/><b/></a>")));
    EXPECT_FALSE(toXML("<a x='1'/>")->equals(context(), toXML("<a x='2'/>")));
    EXPECT_FALSE(toXML("<p:a xmlns:p='u'/>")->equals(context(), toXML("<a/>")));
    EXPECT_TRUE(toXML("<p:a xmlns:p='u'/>")->equals(context(), toXML("<q:a xmlns:q='u'/>")));
    EXPECT_TRUE(text("same")->equals(context(), text("same")));
    EXPECT_FALSE(text("same")->equals(context(), XMLLeafNode::create(vm().gc(), XMLNodeKind::kCData, nullptr, str("same"))));
}

TEST_F(XMLNodeTest, ContentTestsAndKindNames) {
    settings().ignoreComments = false;
    // The children are the comment at 0, the text at 1 and b at 2. The element child makes the
    // content of a complex, while the empty b counts as simple.
    XMLNode* a = toXML("<a><!--c-->t<b/></a>");
    EXPECT_TRUE(a->hasComplexContent());
    EXPECT_FALSE(a->hasSimpleContent());
    EXPECT_TRUE(a->childAt(2)->hasSimpleContent());
    EXPECT_FALSE(a->childAt(0)->hasSimpleContent());
    EXPECT_TRUE(a->childAt(1)->hasSimpleContent());
    EXPECT_EQ(a->childAt(2)->childIndex(), 2);
    EXPECT_EQ(a->childIndex(), -1);
    EXPECT_EQ(utf8(a->nodeKindName(vm())), "element");
    EXPECT_EQ(utf8(a->childAt(0)->nodeKindName(vm())), "comment");
    EXPECT_EQ(utf8(a->childAt(1)->nodeKindName(vm())), "text");
}

TEST_F(XMLNodeTest, QualifiedNames) {
    XMLNode* a = toXML("<p:a xmlns:p='u' x='1'/>");
    Multiname name;
    ASSERT_TRUE(a->getQName(context().publicNamespace, name));
    EXPECT_EQ(utf8(name.name()), "a");
    EXPECT_EQ(utf8(name.singleNamespace()->uri()), "u");
    EXPECT_FALSE(name.isAttribute());
    ASSERT_TRUE(a->attributeAt(0)->getQName(context().publicNamespace, name));
    EXPECT_TRUE(name.isAttribute());
    // An attribute without a prefix reports the namespace passed in as the default. The Multiname
    // is reused, so its attribute flag has to be set anew by each call.
    EXPECT_EQ(name.singleNamespace(), context().publicNamespace);
    EXPECT_FALSE(text("t")->getQName(context().publicNamespace, name));
    // Names are interned on the way in.
    XMLElementNode* b = element("plain");
    EXPECT_TRUE(b->localName()->isInterned());
    b->setQName(vm(), nullptr, nullptr);
    EXPECT_EQ(b->localName(), nullptr);
}

TEST_F(XMLNodeTest, DisposeBreaksTheTreeApart) {
    XMLNode* a = toXML("<a x='1'><b><c/></b><d/></a>");
    XMLNode* b = a->childAt(0);
    EXPECT_GT(a->bytesUsed(), b->bytesUsed());
    a->dispose();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->numChildren(), 0u);
    // The children are unlinked and emptied, but the disposed node keeps its child count of 2.
    EXPECT_EQ(a->numChildren(), 2u);
}

}  // namespace
}  // namespace vexcore::testing
