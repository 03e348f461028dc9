#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/legacy/xml/LegacyXmlNatives.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"
#include "tests/player/legacy/RandomXmlDocuments.h"

namespace lumio::testing {
namespace {

// The test runtime with script code where the model can meet it: a value's conversion (a call of
// toString) runs duringMethodCall, and every new object gets newObjectPrototype when one is set (so
// that its accessors are inherited by attribute objects).
class ScriptedXmlRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;

    ScriptAtom callMethodByName(ScriptObject& self, const char* method) override {
        if (duringMethodCall) duringMethodCall();
        return TestLegacyRuntime::callMethodByName(self, method);
    }
    void objectCreated(ScriptObject& object) override {
        if (newObjectPrototype == nullptr) return;
        ScriptAtom prototype;
        prototype.makeObject(newObjectPrototype);
        (void)object.setPrototype(prototype, 0);
    }

    std::function<void()> duringMethodCall;
    ScriptObject* newObjectPrototype = nullptr;
};

class LegacyXmlModelTest : public LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        runtime_ = std::make_unique<ScriptedXmlRuntime>(runtime_->player());
    }
    [[nodiscard]] ScriptedXmlRuntime& scripted() { return static_cast<ScriptedXmlRuntime&>(runtime()); }
    // Gives new objects a prototype whose inherited setter of the name runs the code.
    void inheritSetter(const char* property, std::function<void()> code) {
        ScriptObject* prototype = newObject();
        const ScriptAtom getter = newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); });
        const ScriptAtom setter = newFunction([code = std::move(code)](ScriptObject&, const ScriptAtom*, int) {
            code();
            return ScriptAtom::undefined();
        });
        ASSERT_TRUE(prototype->addProperty(name(property), getter, setter, 0));
        scripted().newObjectPrototype = prototype;
    }
    [[nodiscard]] LumioString16 text(const std::string& utf8) {
        return LumioString16(&runtime().player(), utf8.c_str(), 7);
    }
    [[nodiscard]] static std::string utf8(const LumioString16& string) {
        char* bytes = string.rep().toUTF8();
        std::string result = bytes != nullptr ? bytes : "";
        pelgc::systemFree(bytes);
        return result;
    }
    [[nodiscard]] static std::string utf8(const std::optional<LumioString16>& string) {
        return string ? utf8(*string) : "(none)";
    }
    [[nodiscard]] LegacyXmlDocument* parse(const std::string& source) {
        return LegacyXmlDocument::create(runtime(), text(source), nullptr);
    }
    [[nodiscard]] std::string markup(LegacyXmlNode* node) { return utf8(node->toString()); }
    [[nodiscard]] ScriptAtom string(const std::string& utf8Text) {
        ScriptAtom value;
        value.makeString16(text(utf8Text));
        return value;
    }
    [[nodiscard]] static ScriptAtom object(ScriptObject* target) {
        ScriptAtom value;
        value.makeObject(target);
        return value;
    }
    // Calls an XML method on the receiver and answers the result as text ("null", "undefined", "true",
    // a node's markup, a string as it is).
    std::string call(LegacyXmlMethod method, ScriptObject* self, std::vector<ScriptAtom> arguments,
                     bool constructing = false) {
        NativeCallRecord record{.runtime = &runtime(),
                                .thread = nullptr,
                                .argc = static_cast<int32_t>(arguments.size()),
                                .args = arguments.data(),
                                .constructing = constructing,
                                .result = ScriptAtom::undefined(),
                                .thisValue = object(self),
                                .methodIndex = static_cast<int64_t>(method),
                                .callee = nullptr};
        callLegacyXmlMethod(&record);
        lastResult_ = record.result;
        return describe(record.result);
    }
    // Reads (or with a value, assigns) a node or document property by its getter index.
    std::string property(ScriptObject* self, int64_t getter, bool document, std::optional<ScriptAtom> assigned = {}) {
        NativeCallRecord record{.runtime = &runtime(),
                                .thread = nullptr,
                                .argc = assigned ? 1 : 0,
                                .args = assigned ? &*assigned : nullptr,
                                .constructing = false,
                                .result = ScriptAtom::undefined(),
                                .thisValue = object(self),
                                .methodIndex = getter + (assigned ? 1 : 0),
                                .callee = nullptr};
        (document ? callLegacyXmlDocumentProperty : callLegacyXmlNodeProperty)(&record);
        lastResult_ = record.result;
        return describe(record.result);
    }
    std::string describe(ScriptAtom value) {
        const ScriptAtom held = value.unwrapped();
        if (held.isNull()) return "null";
        if (held.isUndefined()) return "undefined";
        if (LegacyXmlNode* node = LegacyXmlNode::fromValue(held)) return "node:" + markup(node);
        return utf8(atomToString16(runtime(), held));
    }
    [[nodiscard]] LegacyXmlNode* resultNode() const { return LegacyXmlNode::fromValue(lastResult_); }

    ScriptAtom lastResult_;
};

// Node property getters, by the node list's order.
enum NodeGetter : int64_t {
    kAttributes = 0,
    kChildNodes = 2,
    kFirstChild = 4,
    kLastChild = 6,
    kNextSibling = 8,
    kNodeName = 10,
    kNodeType = 12,
    kNodeValue = 14,
    kParentNode = 16,
    kPreviousSibling = 18,
    kPrefix = 20,
    kLocalName = 22,
    kNamespaceURI = 24,
};
enum DocumentGetter : int64_t { kContentType = 0, kDocTypeDecl = 2, kIgnoreWhite = 4, kLoaded = 6, kStatus = 8, kXmlDecl = 10 };

// Random documents from python3, each read by minidom and written by the markup rules (attributes in
// source order, texts and CDATA escaped, comments gone, an element without children closed by " />").
// The model's markup must be the same, and reading its markup again must give it once more. Empty CDATA
// sections are left out: the model keeps each as an empty text, which minidom does not make.
TEST_F(LegacyXmlModelTest, MarkupAgreesWithMinidomOnRandomDocuments) {
    const std::string script = std::string("import random\nfrom xml.dom import expatbuilder\n"
                                           "r = random.Random(141)\n") +
                               kRandomXmlDocumentFunctions +
                               "def esc(t): return t.replace('&', '&amp;').replace('\"', '&quot;').replace(\"'\", '&apos;').replace('<', '&lt;').replace('>', '&gt;')\n"
                               "def write(n):\n"
                               "    if n.nodeType == n.ELEMENT_NODE:\n"
                               "        out = '<' + n.tagName + ''.join(' %s=\"%s\"' % (k, esc(v)) for k, v in n.attributes.items())\n"
                               "        kids = [c for c in n.childNodes if c.nodeType != c.COMMENT_NODE]\n"
                               "        return out + ('>' + ''.join(write(c) for c in kids) + '</' + n.tagName + '>' if kids else ' />')\n"
                               "    if n.nodeType in (n.TEXT_NODE, n.CDATA_SECTION_NODE): return esc(n.data)\n"
                               "    return ''\n"
                               "for i in range(200):\n"
                               "    decl = '<?xml version=\"1.0\"?>' if i % 4 == 0 else ''\n"
                               "    doc = decl + element(0).replace('<![CDATA[]]>', '')\n"
                               "    print(doc.encode().hex(), (decl + write(expatbuilder.parseString(doc, namespaces=False).documentElement)).encode().hex())\n";
    const std::optional<std::string> output = runPythonScript(script, "lumio-legacy-xml-minidom.py");
    if (!output) GTEST_SKIP() << "python3 is not available";
    std::istringstream lines(*output);
    int documents = 0;
    for (std::string source, expected; lines >> source >> expected; ++documents) {
        source = fromHex(source);
        expected = fromHex(expected);
        LegacyXmlDocument* document = parse(source);
        ASSERT_EQ(document->getStatus(), 0) << source;
        const std::string written = markup(document);
        EXPECT_EQ(written, expected) << source;
        EXPECT_EQ(markup(parse(written)), expected) << source;
    }
    EXPECT_EQ(documents, 200);
}

// How parsing ends, and what it keeps: the status and the markup of the nodes made.
TEST_F(LegacyXmlModelTest, StatusOfMalformedDocuments) {
    const struct {
        const char* source;
        int32_t status;
        const char* markup;
    } cases[] = {
        {"<a><b></a>", -9, "<a><b /></a>"},
        {"<a>x</a></b>", -10, "<a>x</a>"},
        {"</a>", -10, ""},
        {"<a>", -9, "<a />"},
        {"<a><b>x", -9, "<a><b>x</b></a>"},
        {"<a>x<!-- never closed", -5, "<a>x</a>"},
        // An end tag whose name begins the open element's name closes it.
        {"<abc>t</ab>", 0, "<abc>t</abc>"},
        {"<a>t</ab>", -10, "<a>t</a>"},
        {"<a><![CDATA[open", -2, "<a />"},
        {"<?xml version", -3, ""},
        {"<!DOCTYPE a [<x>", -4, ""},
        {"<a b>", -6, ""},
        {"<a b=\"x<y\"/>", -8, ""},
        {"<a/><b k='1' k='2' j=\"&lt;\"/>", 0, "<a /><b k=\"1\" j=\"&lt;\" />"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        LegacyXmlDocument* document = parse(c.source);
        EXPECT_EQ(document->getStatus(), c.status) << c.source;
        EXPECT_EQ(markup(document), c.markup) << c.source;
    }
}

// Content of version 5 gets nodes for its declarations, which childNodes shows as undefined and the
// sibling links pass over; later versions keep only the texts. Skip-white before version 6 leaves an
// empty text at the end.
TEST_F(LegacyXmlModelTest, DeclarationsByContentVersion) {
    const std::string source = "<?xml version=\"1.0\"?><!DOCTYPE d><a/><b/>";
    for (const int32_t version : {5, 6, 8}) {
        runtime().version = version;
        LegacyXmlDocument* document = parse(source);
        ASSERT_EQ(document->getStatus(), 0);
        EXPECT_EQ(utf8(document->xmlDecl()), "<?xml version=\"1.0\"?>");
        EXPECT_EQ(utf8(document->docTypeDecl()), "<!DOCTYPE d>");
        EXPECT_EQ(markup(document), "<?xml version=\"1.0\"?><!DOCTYPE d><a /><b />") << version;
        ASSERT_EQ(document->childCount(), version == 5 ? 4u : 2u) << version;
        EXPECT_EQ(utf8(document->firstChild()->getNodeName()), "a");
        EXPECT_EQ(utf8(document->firstChild()->nextSibling()->getNodeName()), "b");
        EXPECT_EQ(document->firstChild()->previousSibling(), nullptr);
        ScriptObject* children = document->childNodes();
        RCScriptAtom first;
        children->getElement(0, first);
        EXPECT_EQ(describe(first), version == 5 ? "undefined" : "node:<a />");
        first.release();
        EXPECT_EQ(children->getLength(), static_cast<int32_t>(document->childCount()));
    }
    runtime().version = 5;
    LegacyXmlDocument* document = LegacyXmlDocument::create(runtime());
    document->setIgnoreWhite(true);
    document->parseXML(text("<a/>  "));
    EXPECT_EQ(document->childCount(), 2u);
    runtime().version = 6;
    document->parseXML(text("<a/>  "));
    EXPECT_EQ(document->childCount(), 1u);
    // Several declarations are kept one after the other.
    document->parseXML(text("<?xml a?><?xml b?>"));
    EXPECT_EQ(utf8(document->xmlDecl()), "<?xml a?><?xml b?>");
}

// Nesting deeper than a recursive walk could survive: parsing, markup, cloning, lookups and
// collection all loop.
TEST_F(LegacyXmlModelTest, DeepNesting) {
    constexpr int kDepth = 100000;
    std::string source;
    for (int i = 0; i < kDepth; ++i) source += "<e xmlns:p=\"u\">";
    std::string closed = source;
    for (int i = 0; i < kDepth; ++i) closed += "</e>";
    LegacyXmlDocument* document = parse(closed);
    ASSERT_EQ(document->getStatus(), 0);
    LegacyXmlNode* deepest = document;
    while (deepest->firstChild() != nullptr) deepest = deepest->firstChild();
    deepest->setNodeName(text("p:leaf"));
    EXPECT_EQ(utf8(deepest->namespaceURI()), "u");
    std::string expected;
    for (int i = 1; i < kDepth; ++i) expected += "<e xmlns:p=\"u\">";
    expected += "<p:leaf xmlns:p=\"u\" />";
    for (int i = 1; i < kDepth; ++i) expected += "</e>";
    EXPECT_EQ(markup(document->firstChild()->clone(true)), expected);
    // The root keeps an ancestor, so appending it below the deepest node changes nothing.
    deepest->appendChild(*document->firstChild());
    EXPECT_EQ(deepest->childCount(), 0u);
    EXPECT_EQ(parse(source)->getStatus(), -9);
    gc().collect();
}

TEST_F(LegacyXmlModelTest, EditingKeepsLinksAndChildNodesCurrent) {
    LegacyXmlDocument* document = parse("<r><a/><b/><c/></r>");
    LegacyXmlNode* root = document->firstChild();
    ScriptObject* rootObject = root->scriptObject();
    ScriptObject* children = root->childNodes();
    LegacyXmlNode* a = root->childAt(0);
    LegacyXmlNode* b = root->childAt(1);
    LegacyXmlNode* c = root->childAt(2);
    const auto names = [&] {
        std::string list;
        for (int32_t i = 0; i < children->getLength(); ++i) {
            RCScriptAtom entry;
            children->getElement(i, entry);
            list += utf8(LegacyXmlNode::fromValue(entry)->getNodeName());
            entry.release();
        }
        return list;
    };
    EXPECT_EQ(names(), "abc");
    // Appending the last child again, or an ancestor, changes nothing.
    EXPECT_EQ(call(LegacyXmlMethod::kAppendChild, rootObject, {object(c->scriptObject())}), "undefined");
    EXPECT_EQ(call(LegacyXmlMethod::kAppendChild, a->scriptObject(), {object(rootObject)}), "undefined");
    EXPECT_EQ(names(), "abc");
    call(LegacyXmlMethod::kInsertBefore, rootObject, {object(c->scriptObject()), object(a->scriptObject())});
    EXPECT_EQ(names(), "abc") << "a child already here stays";
    // A node of another tree moves in before b; null before does nothing, undefined appends.
    LegacyXmlNode* d = parse("<d/>")->firstChild();
    call(LegacyXmlMethod::kInsertBefore, rootObject, {object(d->scriptObject()), object(b->scriptObject())});
    EXPECT_EQ(names(), "adbc");
    EXPECT_EQ(d->previousSibling(), a);
    EXPECT_EQ(d->nextSibling(), b);
    EXPECT_EQ(b->previousSibling(), d);
    LegacyXmlNode* e = LegacyXmlNode::create(runtime(), LegacyXmlNode::kElementNode, text("e"), LegacyXmlNode::Storage::kName);
    call(LegacyXmlMethod::kInsertBefore, rootObject, {object(e->scriptObject()), ScriptAtom::null()});
    EXPECT_EQ(names(), "adbc");
    call(LegacyXmlMethod::kInsertBefore, rootObject, {object(e->scriptObject())});
    EXPECT_EQ(names(), "adbce");
    // Removing the first child makes the next one first.
    call(LegacyXmlMethod::kRemoveNode, a->scriptObject(), {});
    EXPECT_EQ(names(), "dbce");
    EXPECT_EQ(root->firstChild(), d);
    EXPECT_EQ(d->previousSibling(), nullptr);
    EXPECT_EQ(a->parentNode(), nullptr);
    EXPECT_EQ(a->nextSibling(), nullptr);
    EXPECT_EQ(property(rootObject, kLastChild, false), "node:<e />");
    EXPECT_EQ(property(a->scriptObject(), kParentNode, false), "null");
    EXPECT_EQ(call(LegacyXmlMethod::kHasChildNodes, a->scriptObject(), {}), "false");
    EXPECT_EQ(markup(document), "<r><d /><b /><c /><e /></r>");
    // The tree, its strings, attributes and script objects are all traced from the document.
    gc().collect();
    EXPECT_EQ(markup(document), "<r><d /><b /><c /><e /></r>");
    EXPECT_EQ(names(), "dbce");
}

TEST_F(LegacyXmlModelTest, CloneCopiesAttributesAndDescendants) {
    LegacyXmlDocument* document = parse("<r k=\"1\" j='&amp;'><s>t &amp; u</s></r>");
    ScriptObject* root = document->firstChild()->scriptObject();
    EXPECT_EQ(call(LegacyXmlMethod::kCloneNode, root, {ScriptAtom::boolean(false)}), "node:<r k=\"1\" j=\"&amp;\" />");
    EXPECT_EQ(call(LegacyXmlMethod::kCloneNode, root, {ScriptAtom::boolean(true)}),
              "node:<r k=\"1\" j=\"&amp;\"><s>t &amp; u</s></r>");
    LegacyXmlNode* copy = resultNode();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isDocument());
    EXPECT_EQ(copy->parentNode(), nullptr);
    // The copy's attributes are its own.
    (void)copy->attributes()->setVariable(name("k"), string("2"), 0);
    EXPECT_EQ(utf8(document->firstChild()->getAttributeString(name("k"))), "1");
    EXPECT_EQ(utf8(copy->getAttributeString(name("k"))), "2");
    EXPECT_EQ(utf8(copy->firstChild()->firstChild()->getNodeValue()), "t & u");
}

TEST_F(LegacyXmlModelTest, NamesValuesAndNamespaces) {
    LegacyXmlDocument* document =
        parse("<a xmlns=\"dflt\" xmlns:p=\"one\"><p:b xmlns:p=\"two\"><p:c/><d/><e:/></p:b>&lt;x&gt;</a>");
    LegacyXmlNode* a = document->firstChild();
    LegacyXmlNode* b = a->firstChild();
    LegacyXmlNode* c = b->childAt(0);
    LegacyXmlNode* d = b->childAt(1);
    LegacyXmlNode* e = b->childAt(2);
    ScriptObject* cObject = c->scriptObject();
    EXPECT_EQ(property(cObject, kPrefix, false), "p");
    EXPECT_EQ(property(cObject, kLocalName, false), "c");
    EXPECT_EQ(property(cObject, kNamespaceURI, false), "two");
    EXPECT_EQ(property(d->scriptObject(), kNamespaceURI, false), "dflt");
    // A name ending in ':' has no prefix and is its own local name.
    EXPECT_EQ(property(e->scriptObject(), kPrefix, false), "");
    EXPECT_EQ(property(e->scriptObject(), kLocalName, false), "e:");
    EXPECT_EQ(call(LegacyXmlMethod::kGetNamespaceForPrefix, cObject, {string("p")}), "two");
    EXPECT_EQ(call(LegacyXmlMethod::kGetNamespaceForPrefix, a->scriptObject(), {string("p")}), "one");
    EXPECT_EQ(call(LegacyXmlMethod::kGetNamespaceForPrefix, cObject, {string("")}), "dflt");
    EXPECT_EQ(call(LegacyXmlMethod::kGetNamespaceForPrefix, cObject, {string("q")}), "null");
    EXPECT_EQ(call(LegacyXmlMethod::kGetPrefixForNamespace, cObject, {string("one")}), "p");
    EXPECT_EQ(call(LegacyXmlMethod::kGetPrefixForNamespace, cObject, {string("dflt")}), "");
    EXPECT_EQ(call(LegacyXmlMethod::kGetPrefixForNamespace, cObject, {string("none")}), "null");
    EXPECT_EQ(call(LegacyXmlMethod::kGetPrefixForNamespace, cObject, {}), "undefined");
    // A text's references are decoded on first read; a node holds one string, name or value.
    LegacyXmlNode* textNode = a->childAt(1);
    EXPECT_EQ(textNode->storage(), LegacyXmlNode::Storage::kEncodedValue);
    EXPECT_EQ(property(textNode->scriptObject(), kNodeValue, false), "<x>");
    EXPECT_EQ(textNode->storage(), LegacyXmlNode::Storage::kValue);
    EXPECT_EQ(property(textNode->scriptObject(), kNodeName, false), "null");
    ScriptObject* aObject = a->scriptObject();
    property(aObject, kNodeValue, false, string("v"));
    EXPECT_EQ(property(aObject, kNodeName, false), "null");
    EXPECT_EQ(property(aObject, kPrefix, false), "null");
    property(aObject, kNodeName, false, string("n:m"));
    EXPECT_EQ(property(aObject, kLocalName, false), "m");
    EXPECT_EQ(property(aObject, kNodeType, false), "1");
    property(aObject, kNodeType, false, string("3"));
    EXPECT_EQ(property(aObject, kNodeType, false), "1") << "read-only";
    // Assigned attributes come out before parsed ones; an assigned object replaces them all.
    ScriptObject* bObject = b->scriptObject();
    (void)b->attributes()->setVariable(name("z"), string("\"q\""), 0);
    EXPECT_EQ(markup(b).substr(0, 29), "<p:b z=\"&quot;q&quot;\" xmlns:");
    ScriptObject* replacement = newObject();
    (void)replacement->setVariable(name("y"), string("<"), 0);
    property(bObject, kAttributes, false, object(replacement));
    EXPECT_EQ(markup(b).substr(0, 14), "<p:b y=\"&lt;\">");
    EXPECT_NE(b->existingAttributes(), replacement);
}

TEST_F(LegacyXmlModelTest, EscapingOnlyCopiesWhenNeeded) {
    const LumioString16 plain = text("plain text \xE2\x98\xBA");
    EXPECT_EQ(&LegacyXmlNode::escape(runtime().player(), plain).rep(), &plain.rep());
    EXPECT_EQ(utf8(LegacyXmlNode::escape(runtime().player(), text("a<b>&\"c'"))), "a&lt;b&gt;&amp;&quot;c&apos;");
}

// Ids name their elements on the document: in idMap from version 8, as the document's own properties
// before; the second of two equal ids wins.
TEST_F(LegacyXmlModelTest, IdsNameElements) {
    for (const int32_t version : {7, 8}) {
        runtime().version = version;
        LegacyXmlDocument* document = parse("<a id=\"x\"/><b id=\"x\"/><c id=\"\"/>");
        ScriptObject* documentObject = document->existingScriptObject();
        ASSERT_NE(documentObject, nullptr);
        ScriptObject* names = documentObject;
        if (version == 8) {
            ScriptVariable* idMap = documentObject->findSlotExact(name("idMap"));
            ASSERT_NE(idMap, nullptr);
            ASSERT_EQ(idMap->value.tag(), ScriptAtom::kObjectTag);
            names = idMap->value.objectValue();
            EXPECT_EQ(documentObject->findSlotExact(name("x")), nullptr);
        }
        ScriptVariable* x = names->findSlotExact(name("x"));
        ASSERT_NE(x, nullptr) << version;
        EXPECT_EQ(LegacyXmlNode::fromValue(x->value), document->childAt(1)) << version;
        EXPECT_EQ(document->childAt(2)->existingScriptObject(), nullptr);
    }
}

// Attribute and id names keep the document's own units whatever the content version decodes C text as:
// a version 5 document's \u00e9 is found by the name of the same units.
TEST_F(LegacyXmlModelTest, NonAsciiAttributeAndIdNamesKeepTheirUnits) {
    for (const int32_t version : {5, 7}) {
        runtime().version = version;
        LegacyXmlDocument* document = parse("<a \xC3\xA9=\"1\" id=\"\xC3\xA9\"/>");
        const ScriptAtom accented = runtime().internString16(text("\xC3\xA9").rep());
        ScriptObject* attributes = document->childAt(0)->existingAttributes();
        ASSERT_NE(attributes, nullptr) << version;
        EXPECT_NE(attributes->findSlotExact(accented), nullptr) << version;
        ScriptVariable* id = document->existingScriptObject()->findSlotExact(accented);
        ASSERT_NE(id, nullptr) << version;
        EXPECT_EQ(LegacyXmlNode::fromValue(id->value), document->childAt(0)) << version;
    }
}

// Both property lists go on an XML object's prototype, once; a node's prototype gets the node list.
TEST_F(LegacyXmlModelTest, PropertyListsInstalledOncePerPrototype) {
    ScriptObject* xmlPrototype = newObject();
    ScriptObject* nodePrototype = newObject();
    (void)addGlobalClass("XML", xmlPrototype);
    (void)addGlobalClass("XMLNode", nodePrototype);
    const AuxiliaryData::NativeDispatcher nodeDispatcher = callLegacyXmlNodeProperty;
    const AuxiliaryData::NativeDispatcher documentDispatcher = callLegacyXmlDocumentProperty;
    LegacyXmlDocument* document = parse("<a/>");
    ScriptObject* xml = document->scriptObject();
    EXPECT_EQ(xml->getPrototype(), xmlPrototype);
    const auto getterOf = [&](ScriptObject* prototype, const char* property) -> ScriptObject* {
        ScriptAccessorRecord* record = prototype->findAccessorRecord(name(property));
        return record != nullptr ? record->getter.objectValue() : nullptr;
    };
    ASSERT_NE(getterOf(xmlPrototype, "status"), nullptr);
    EXPECT_EQ(getterOf(xmlPrototype, "status")->auxiliaryData().nativeDispatcher, documentDispatcher);
    EXPECT_EQ(getterOf(xmlPrototype, "status")->getNativeData(), reinterpret_cast<void*>(8));
    ASSERT_NE(getterOf(xmlPrototype, "namespaceURI"), nullptr);
    EXPECT_EQ(getterOf(xmlPrototype, "namespaceURI")->auxiliaryData().nativeDispatcher, nodeDispatcher);
    EXPECT_EQ(getterOf(xmlPrototype, "namespaceURI")->getNativeData(), reinterpret_cast<void*>(24));
    const uint32_t slots = xmlPrototype->slotCount();
    (void)parse("<b/>")->scriptObject();
    EXPECT_EQ(xmlPrototype->slotCount(), slots);
    ASSERT_NE(document->firstChild()->scriptObject(), nullptr);
    EXPECT_NE(getterOf(nodePrototype, "firstChild"), nullptr);
    EXPECT_EQ(getterOf(nodePrototype, "status"), nullptr);
}

// The script side: constructors bind objects, methods need their kind of receiver, and the
// document's settings read the prototype.
TEST_F(LegacyXmlModelTest, ConstructorsPropertiesAndSettings) {
    ScriptObject* xmlPrototype = newObject();
    ScriptObject* nodePrototype = newObject();
    (void)addGlobalClass("XML", xmlPrototype);
    (void)addGlobalClass("XMLNode", nodePrototype);
    ScriptObject* xml = newObject();
    (void)xml->setPrototype(object(xmlPrototype), 0);
    (void)xmlPrototype->setVariable(name("ignoreWhite"), ScriptAtom::boolean(true), 0);
    (void)xmlPrototype->setVariable(name("contentType"), string("text/xml"), 0);
    EXPECT_EQ(call(LegacyXmlMethod::kXMLConstructor, xml, {string("<a> <b/> t </a>")}, true), "undefined");
    EXPECT_EQ(xml->kind(), ScriptObjectKind::kXML);
    EXPECT_EQ(property(xml, kStatus, true), "0");
    // White space before a tag goes; a text with other characters keeps its white space.
    EXPECT_EQ(call(LegacyXmlMethod::kToString, xml, {}), "<a><b /> t </a>");
    EXPECT_EQ(property(xml, kIgnoreWhite, true), "true");
    property(xml, kIgnoreWhite, true, ScriptAtom::boolean(false));
    EXPECT_EQ(property(xml, kIgnoreWhite, true), "false");
    EXPECT_EQ(property(xml, kContentType, true), "text/xml");
    runtime().version = 5;
    EXPECT_EQ(property(xml, kContentType, true), "application/x-www-form-urlencoded");
    runtime().version = 10;
    property(xml, kContentType, true, string("own"));
    EXPECT_EQ(property(xml, kContentType, true), "own");
    EXPECT_EQ(property(xml, kLoaded, true), "undefined");
    property(xml, kLoaded, true, ScriptAtom::boolean(true));
    EXPECT_EQ(property(xml, kLoaded, true), "true");
    EXPECT_EQ(property(xml, kXmlDecl, true), "undefined");
    property(xml, kStatus, true, string("-3"));
    EXPECT_EQ(property(xml, kStatus, true), "-3");
    EXPECT_EQ(call(LegacyXmlMethod::kParseXML, xml, {string("<c>")}), "undefined");
    EXPECT_EQ(property(xml, kStatus, true), "-9");

    // Document methods need a document receiver.
    EXPECT_EQ(call(LegacyXmlMethod::kCreateElement, xml, {string("n")}), "node:<n />");
    ScriptObject* element = resultNode()->scriptObject();
    EXPECT_EQ(element->kind(), ScriptObjectKind::kXMLNode);
    EXPECT_EQ(element->getPrototype(), nodePrototype);
    EXPECT_EQ(call(LegacyXmlMethod::kCreateElement, element, {string("n")}), "undefined");
    EXPECT_EQ(call(LegacyXmlMethod::kCreateTextNode, xml, {string("<&>")}), "node:&lt;&amp;&gt;");
    EXPECT_EQ(property(element, kStatus, true), "undefined");

    // new XMLNode(type, text): the type's low byte; needs both arguments.
    ScriptObject* plain = newObject();
    EXPECT_EQ(call(LegacyXmlMethod::kXMLNodeConstructor, plain, {string("3")}, true), "undefined");
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kObject);
    call(LegacyXmlMethod::kXMLNodeConstructor, plain, {string("259"), string("a&b")}, true);
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kXMLNode);
    EXPECT_EQ(property(plain, kNodeType, false), "3");
    EXPECT_EQ(call(LegacyXmlMethod::kToString, plain, {}), "a&amp;b");
    EXPECT_EQ(call(LegacyXmlMethod::kXMLNodeConstructor, newObject(), {string("1"), string("n")}), "undefined")
        << "only as a constructor";

    ScriptObject* loadVars = newObject();
    call(LegacyXmlMethod::kLoadVarsConstructor, loadVars, {}, true);
    EXPECT_EQ(loadVars->kind(), ScriptObjectKind::kLoadVars);
}

// Script code run while a tree is written (converting an attribute's value) or copied (an inherited
// setter of a copy's attributes) detaches nodes the walk has still to visit and collects: they stay
// alive, and the walk goes on over the tree as it now is.
TEST_F(LegacyXmlModelTest, WalksKeepTheNodesThatScriptDetaches) {
    LegacyXmlDocument* document = parse("<a><b><c/></b><d/></a>");
    LegacyXmlNode* a = document->firstChild();
    // The document, and c (whose start is being written), are held as the running code holds them;
    // b is then held only by the writer.
    LegacyXmlNode* held[] = {document, a->firstChild()->firstChild()};
    const pelgc::GCRoot holding(&gc(), held, sizeof held);
    (void)held[1]->attributes()->setVariable(name("k"), object(newObject()), 0);
    scripted().duringMethodCall = [&] {
        scripted().duringMethodCall = nullptr;
        LegacyXmlNode* b = document->firstChild()->firstChild();
        b->removeChild(*b->firstChild());
        document->firstChild()->removeChild(*b);
        gc().collect(false);
        runtime().methodResult = string("v");
    };
    EXPECT_EQ(markup(document), "<a><b><c k=\"v\" /></b></a>");

    // While y's attributes are copied, w (copied, in the old order not yet its children) and a (whose
    // next child v is still to copy) leave the tree.
    LegacyXmlNode* r = parse("<r><w><z/></w><a><y k=\"1\"/><v/></a></r>")->firstChild();
    inheritSetter("k", [&] {
        while (r->firstChild() != nullptr) r->removeChild(*r->firstChild());
        gc().collect();
    });
    EXPECT_EQ(markup(r->clone(true)), "<r><w><z /></w><a><y /><v /></a></r>");
}

// Watches and setters that run while a document is parsed (on an id, on an attribute) parse it again
// or take the open element out of it: the newer parse stands, or the parse ends with the element left
// open.
TEST_F(LegacyXmlModelTest, ScriptDuringTheParseCannotBreakIt) {
    const struct {
        const char* label;
        bool setter;  // an inherited setter of "k", else a watch of the document's "x"
        bool reparse;  // parse "<n/>" again, else remove the document's first child
        const char* source;
        int32_t status;
        const char* markup;
    } cases[] = {
        {"watch parses again", false, true, "<a><b id=\"x\"/></a><c/>", 0, "<n />"},
        {"watch removes the open element", false, false, "<a><b id=\"x\"/></a><c/>", -9, ""},
        {"setter parses again", true, true, "<a><b k=\"1\"/></a><c/>", 0, "<n />"},
        {"setter removes the open element", true, false, "<a><b k=\"1\"/><e/></a><c/>", -9, ""},
    };
    runtime().version = 7;
    for (const auto& c : cases) {
        scripted().newObjectPrototype = nullptr;
        LegacyXmlDocument* document = LegacyXmlDocument::create(runtime());
        ScriptObject* documentObject = document->scriptObject();
        bool ran = false;
        const std::function<void()> code = [&] {
            if (ran) return;
            ran = true;
            if (c.reparse) {
                document->parseXML(text("<n/>"));
            } else {
                document->removeChild(*document->firstChild());
            }
        };
        if (c.setter) {
            inheritSetter("k", code);
        } else {
            const ScriptAtom watcher = newFunction([&](ScriptObject&, const ScriptAtom* arguments, int) {
                code();
                return arguments[2];
            });
            ASSERT_TRUE(documentObject->watch(name("x"), watcher, ScriptAtom::undefined(), true));
        }
        document->parseXML(text(c.source));
        EXPECT_TRUE(ran) << c.label;
        EXPECT_EQ(document->getStatus(), c.status) << c.label;
        EXPECT_EQ(markup(document), c.markup) << c.label;
    }
}

// Parsing a document again takes it out of the tree it was in, so the tree never lists it twice or
// below itself.
TEST_F(LegacyXmlModelTest, ParsingAgainLeavesTheParent) {
    LegacyXmlDocument* d = LegacyXmlDocument::create(runtime());
    LegacyXmlNode* e = parse("<e/>")->firstChild();
    e->appendChild(*d);
    d->parseXML(text("<s/>"));
    ASSERT_EQ(e->childCount(), 0u);
    EXPECT_EQ(d->parentNode(), nullptr);
    d->appendChild(*e);
    EXPECT_EQ(markup(d), "<s /><e />");

    LegacyXmlNode* r = parse("<r><p/></r>")->firstChild();
    LegacyXmlDocument* t = LegacyXmlDocument::create(runtime());
    r->appendChild(*t);
    t->parseXML(text("<t/>"));
    r->appendChild(*t);
    ASSERT_EQ(r->childCount(), 2u);
    EXPECT_EQ(t->nextSibling(), nullptr);
    EXPECT_EQ(r->firstChild()->nextSibling(), t);
    EXPECT_EQ(markup(r), "<r><p /><t /></r>");
}

// An XML value read from AMF0 bytes becomes a document of its text, with the text's status.
TEST_F(LegacyXmlModelTest, Amf0XmlValuesBecomeDocuments) {
    const struct {
        const char* text;
        int32_t status;
        const char* markup;
    } cases[] = {
        {"<a b='1'>t</a>", 0, "<a b=\"1\">t</a>"},
        {"<a><b>", -9, "<a><b /></a>"},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        std::vector<uint8_t> bytes = {0x0f, 0, 0, 0, static_cast<uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        Amf0Writer reader(runtime(), bytes.data(), bytes.size(), 0);
        Amf0Value holder;
        (void)reader.serializeValue(holder, false);
        ASSERT_FALSE(reader.buffer().failed()) << c.text;
        LegacyXmlNode* node = LegacyXmlNode::fromValue(holder.value);
        ASSERT_NE(node, nullptr) << c.text;
        ASSERT_TRUE(node->isDocument()) << c.text;
        EXPECT_EQ(static_cast<LegacyXmlDocument*>(node)->getStatus(), c.status) << c.text;
        EXPECT_EQ(markup(node), c.markup) << c.text;
    }
}

// What the shell and the value readers use: a document from a text, its status, names, values and
// attributes by name.
TEST_F(LegacyXmlModelTest, ReadersInterface) {
    LegacyXmlDocument* document = LegacyXmlDocument::create(
        runtime(), text("<strings><s key=\"copy\" lang='fr'>Copier &amp; coller</s></strings>"), nullptr);
    EXPECT_EQ(document->getStatus(), 0);
    LegacyXmlNode* s = document->firstChild()->firstChild();
    EXPECT_EQ(utf8(s->getNodeName()), "s");
    EXPECT_EQ(utf8(s->getNodeValue()), "(none)");
    EXPECT_EQ(utf8(s->getAttributeString(name("lang"))), "fr");
    EXPECT_EQ(utf8(s->getAttributeString(name("missing"))), "(none)");
    EXPECT_EQ(utf8(s->firstChild()->getNodeValue()), "Copier & coller");
}

}  // namespace
}  // namespace lumio::testing
