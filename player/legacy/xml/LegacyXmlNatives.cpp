/*
 * Carries script calls on XML objects over to the node tree. Three entry points share one
 * convention: the call record names the operation by index, the receiver comes from its this
 * value, and the outcome goes into its result. A failed check returns early and leaves that result
 * as the caller set it. Constructors create a node or document, bind it to the script object under
 * construction, then put the property accessors on that object's prototype. From then on, property
 * reads and writes come back through the two property functions, which split the index into a
 * property and a direction.
 */
#include "player/legacy/xml/LegacyXmlNatives.h"

#include <optional>

#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/xml/LegacyXmlDocument.h"

namespace lumio {

namespace {

// The property lists, in accessor order: property k has getter 2k and setter 2k + 1.
#define LEGACY_XML_NODE_PROPERTIES(X)                                                                          \
    X(Attributes, "attributes")                                                                                \
    X(ChildNodes, "childNodes")                                                                                \
    X(FirstChild, "firstChild")                                                                                \
    X(LastChild, "lastChild")                                                                                  \
    X(NextSibling, "nextSibling")                                                                              \
    X(NodeName, "nodeName")                                                                                    \
    X(NodeType, "nodeType")                                                                                    \
    X(NodeValue, "nodeValue")                                                                                  \
    X(ParentNode, "parentNode")                                                                                \
    X(PreviousSibling, "previousSibling")                                                                      \
    X(Prefix, "prefix")                                                                                        \
    X(LocalName, "localName")                                                                                  \
    X(NamespaceURI, "namespaceURI")

// The order here fixes the accessor indices. For example, Status is property 4, so its getter is 8
// and its setter 9. Moving an entry moves its name and its enumerator together, so the two cannot
// drift apart.
#define LEGACY_XML_DOCUMENT_PROPERTIES(X)                                                                      \
    X(ContentType, "contentType")                                                                              \
    X(DocTypeDecl, "docTypeDecl")                                                                              \
    X(IgnoreWhite, "ignoreWhite")                                                                              \
    X(Loaded, "loaded")                                                                                        \
    X(Status, "status")                                                                                        \
    X(XmlDecl, "xmlDecl")

#define LEGACY_XML_PROPERTY_ENUMERATOR(identifier, name) k##identifier,
// Adjacent literals join into one array, so the first entries become "attributes\0childNodes\0".
// The zero has to be written out, because joining literals drops the terminator between them.
#define LEGACY_XML_PROPERTY_NAME(identifier, name) name "\0"

// The enumerators count from 0 in list order, which is what lets index / 2 be cast to a property.
// The trailing kCount is the number of properties and bounds the index check.
enum class NodeProperty : int32_t { LEGACY_XML_NODE_PROPERTIES(LEGACY_XML_PROPERTY_ENUMERATOR) kCount };
enum class DocumentProperty : int32_t { LEGACY_XML_DOCUMENT_PROPERTIES(LEGACY_XML_PROPERTY_ENUMERATOR) kCount };

// Name lists as the property installer reads them: each name and a zero, ended by an empty name.
constexpr const char kNodePropertyNames[] = LEGACY_XML_NODE_PROPERTIES(LEGACY_XML_PROPERTY_NAME);
// The last name brings its own zero and the literal adds its terminator, so the array ends in two
// zeros. The second one is the empty name that ends the list.
constexpr const char kDocumentPropertyNames[] = LEGACY_XML_DOCUMENT_PROPERTIES(LEGACY_XML_PROPERTY_NAME);

#undef LEGACY_XML_PROPERTY_NAME
#undef LEGACY_XML_PROPERTY_ENUMERATOR

// Thirteen node properties give accessor indices 0 to 25, and the six document properties below
// give 0 to 11.
static_assert(static_cast<int32_t>(NodeProperty::kCount) == 13);
static_assert(static_cast<int32_t>(DocumentProperty::kCount) == 6);

// The this value may be wrapped, so it is unwrapped before its tag is read. The payload check
// keeps an object-tagged value that holds no object from being read as one; both cases give a null
// pointer.
ScriptObject* receiverObject(const NativeCallRecord& call) {
    const ScriptAtom held = call.thisValue.unwrapped();
    if (held.tag() != ScriptAtom::kObjectTag || !held.hasPayload()) return nullptr;
    return held.objectValue();
}

// A null receiver is handed straight on, so this relies on fromObject accepting null.
LegacyXmlNode* receiverNode(const NativeCallRecord& call) { return LegacyXmlNode::fromObject(receiverObject(call)); }

// Gives the document only when the object has a node, that node is a document and the object is of
// kind XML. The isDocument() test is what makes the static_cast valid. The node is tested first,
// so object is not dereferenced when there is no receiver.
LegacyXmlDocument* receiverDocument(const NativeCallRecord& call) {
    ScriptObject* object = receiverObject(call);
    LegacyXmlNode* node = LegacyXmlNode::fromObject(object);
    if (node == nullptr || !node->isDocument() || object->kind() != ScriptObjectKind::kXML) return nullptr;
    return static_cast<LegacyXmlDocument*>(node);
}

// The argument, or none when it is missing or undefined.
std::optional<ScriptAtom> argument(const NativeCallRecord& call, int32_t index) {
    // The index is compared with argc before the array is read. Script null is not undefined, so
    // it counts as a given argument. The value is returned still wrapped, and a caller that looks
    // at its tag has to unwrap it again.
    if (index >= call.argc || call.args[index].unwrapped().isUndefined()) return std::nullopt;
    return call.args[index];
}

std::optional<LumioString16> stringArgument(const NativeCallRecord& call, int32_t index) {
    const std::optional<ScriptAtom> value = argument(call, index);
    if (!value) return std::nullopt;
    return atomToString16(*call.runtime, *value);
}

void setString(NativeCallRecord& call, const LumioString16& text) {
    call.result.makeString16(text);
}

void setStringOrNull(NativeCallRecord& call, const std::optional<LumioString16>& text) {
    if (text) {
        setString(call, *text);
    } else {
        // Absent text reads as null in script, while an empty string that is present stays an
        // empty string.
        call.result = ScriptAtom::null();
    }
}

// The node's script object, or null without a node.
void setNode(NativeCallRecord& call, LegacyXmlNode* node) {
    if (node == nullptr) {
        call.result = ScriptAtom::null();
        return;
    }
    call.result.makeObject(node->scriptObject());
}

// A construction on a new plain object, or one re-running on an object of kind XML.
bool constructsOnPlainOrXml(const NativeCallRecord& call) {
    ScriptObject* object = receiverObject(call);
    // Calling the constructor as an ordinary function, without constructing, does nothing. An
    // object that already has another kind, such as kXMLNode, is refused too, so running the node
    // constructor on it again keeps its present node.
    if (!call.constructing || object == nullptr) return false;
    return object->kind() == ScriptObjectKind::kObject || object->kind() == ScriptObjectKind::kXML;
}

void constructNode(NativeCallRecord& call) {
    if (!constructsOnPlainOrXml(call)) return;
    const std::optional<ScriptAtom> type = argument(call, 0);
    const std::optional<LumioString16> text = stringArgument(call, 1);
    // Both arguments are needed. With either one missing or undefined, the object stays as it was,
    // with no node bound and no accessors installed.
    if (!type || !text) return;
    // The low eight bits are kept, so a type of 257 becomes 1 and -1 becomes 255.
    const auto nodeType = static_cast<uint8_t>(atomToInt(*call.runtime, *type) & 0xFF);
    LegacyXmlNode* node = LegacyXmlNode::create(
        *call.runtime, nodeType, *text,
        nodeType == LegacyXmlNode::kElementNode ? LegacyXmlNode::Storage::kName : LegacyXmlNode::Storage::kValue);
    // The dereference relies on constructsOnPlainOrXml having found a receiver object above.
    ScriptObject& object = *receiverObject(call);
    node->bind(object, static_cast<uint8_t>(ScriptObjectKind::kXMLNode));
    installLegacyXmlProperties(object, false);
    call.runtime->nativeInstanceCreated(object);
}

void constructDocument(NativeCallRecord& call) {
    if (!constructsOnPlainOrXml(call)) return;
    // A missing or undefined argument becomes an empty string, which still gives a document, but
    // an unparsed one.
    const LumioString16 text = stringArgument(call, 0).value_or(LumioString16(&call.runtime->player()));
    ScriptObject& object = *receiverObject(call);
    LegacyXmlDocument* document = LegacyXmlDocument::create(*call.runtime);
    // Binding has to come before the parse: the document looks up a default such as "ignoreWhite"
    // on its script object's prototype, and without an object that setting would not be found.
    document->bind(object, static_cast<uint8_t>(ScriptObjectKind::kXML));
    installLegacyXmlProperties(object, true);
    // With empty text no parse is begun, so the new document keeps its initial status of 0.
    if (!text.isEmpty()) document->parseXML(text);
    call.runtime->nativeInstanceCreated(object);
}

// The document methods: createElement, createTextNode, parseXML.
void callDocumentMethod(NativeCallRecord& call, LegacyXmlMethod method) {
    LegacyXmlDocument* document = receiverDocument(call);
    const std::optional<LumioString16> text = stringArgument(call, 0);
    if (document == nullptr || !text) return;
    switch (method) {
        case LegacyXmlMethod::kCreateElement:
            // The new element is not linked into this document's tree. Script has to insert it
            // with appendChild or insertBefore.
            setNode(call, LegacyXmlNode::create(*call.runtime, LegacyXmlNode::kElementNode, *text,
                                                LegacyXmlNode::Storage::kName));
            return;
        case LegacyXmlMethod::kCreateTextNode:
            setNode(call, LegacyXmlNode::create(*call.runtime, LegacyXmlNode::kTextNode, *text,
                                                LegacyXmlNode::Storage::kValue));
            return;
        // The dispatcher sends three methods here, so the default is parseXML. Unlike the
        // constructor, it passes empty text on too, which replaces the current tree.
        default: document->parseXML(*text); return;
    }
}

// The methods of every node: cloneNode to getPrefixForNamespace.
void callNodeMethod(NativeCallRecord& call, LegacyXmlMethod method) {
    LegacyXmlNode* node = receiverNode(call);
    if (node == nullptr) return;
    switch (method) {
        case LegacyXmlMethod::kCloneNode: {
            const std::optional<ScriptAtom> deep = argument(call, 0);
            // Without an argument the copy is shallow.
            setNode(call, node->clone(deep && deep->toBoolean(*call.runtime)));
            return;
        }
        case LegacyXmlMethod::kRemoveNode:
            // A node without a parent is left alone.
            if (LegacyXmlNode* parent = node->parentNode()) parent->removeChild(*node);
            return;
        case LegacyXmlMethod::kInsertBefore: {
            LegacyXmlNode* child = call.argc > 0 ? LegacyXmlNode::fromValue(call.args[0]) : nullptr;
            if (child == nullptr) return;
            const std::optional<ScriptAtom> before = argument(call, 1);
            if (!before) {
                // A missing or undefined second argument means the end of the child list. A second
                // argument that is given but yields no node changes nothing.
                node->appendChild(*child);
            } else if (LegacyXmlNode* beforeNode = LegacyXmlNode::fromValue(*before)) {
                node->insertBefore(*child, *beforeNode);
            }
            return;
        }
        case LegacyXmlMethod::kAppendChild:
            if (LegacyXmlNode* child = call.argc > 0 ? LegacyXmlNode::fromValue(call.args[0]) : nullptr) {
                node->appendChild(*child);
            }
            return;
        case LegacyXmlMethod::kHasChildNodes: call.result.makeBoolean(node->childCount() != 0); return;
        case LegacyXmlMethod::kToString: setString(call, node->toString()); return;
        case LegacyXmlMethod::kGetNamespaceForPrefix: {
            const std::optional<LumioString16> prefix = stringArgument(call, 0);
            if (!prefix) return;
            std::optional<LumioString16> uri = node->namespaceForPrefix(*prefix);
            // An empty URI is reported as null, the same as a prefix with no namespace. The
            // reverse lookup below makes no such change, so an empty prefix would reach script as
            // an empty string.
            if (uri && uri->isEmpty()) uri.reset();
            setStringOrNull(call, uri);
            return;
        }
        case LegacyXmlMethod::kGetPrefixForNamespace: {
            const std::optional<LumioString16> uri = stringArgument(call, 0);
            if (!uri) return;
            setStringOrNull(call, node->prefixForNamespace(*uri));
            return;
        }
        default: return;
    }
}

}  // namespace

void callLegacyXmlMethod(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    // The check comes before the cast and treats kLoadVarsConstructor as the highest method, so an
    // enumerator placed after it would be ignored here.
    if (call.methodIndex < 0 || call.methodIndex > static_cast<int64_t>(LegacyXmlMethod::kLoadVarsConstructor)) return;
    const auto method = static_cast<LegacyXmlMethod>(call.methodIndex);
    // Object arguments become the primitives the methods read, in the argument array, before the call.
    if (method == LegacyXmlMethod::kXMLNodeConstructor) {
        if (call.argc > 0) coerceObjectArgToNumber(*call.runtime, &call.args[0]);
        if (call.argc > 1) coerceObjectArgToString(*call.runtime, &call.args[1]);
    } else if (method >= LegacyXmlMethod::kGetNamespaceForPrefix && method <= LegacyXmlMethod::kParseXML &&
               call.argc > 0) {
        // The range test depends on the declaration order of LegacyXmlMethod. A method that takes
        // a node must stay outside this range, or its argument would be turned into a string
        // before fromValue sees it.
        coerceObjectArgToString(*call.runtime, &call.args[0]);
    }
    switch (method) {
        case LegacyXmlMethod::kXMLNodeConstructor: constructNode(call); return;
        case LegacyXmlMethod::kXMLConstructor: constructDocument(call); return;
        case LegacyXmlMethod::kLoadVarsConstructor:
            if (ScriptObject* object = receiverObject(call);
                call.constructing && object != nullptr && object->kind() == ScriptObjectKind::kObject) {
                // The object is converted in place by changing its kind. A second run finds a kind
                // other than kObject and does nothing.
                object->setKind(static_cast<uint8_t>(ScriptObjectKind::kLoadVars));
            }
            return;
        case LegacyXmlMethod::kCreateElement:
        case LegacyXmlMethod::kCreateTextNode:
        case LegacyXmlMethod::kParseXML: callDocumentMethod(call, method); return;
        default: callNodeMethod(call, method); return;
    }
}

// Also serves document objects, since a document is a node and gets this list as well. Index 15,
// for example, is property 7 with remainder 1: the setter of nodeValue.
void callLegacyXmlNodeProperty(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    const int64_t index = call.methodIndex;
    LegacyXmlNode* node = receiverNode(call);
    if (node == nullptr || index < 0 || index >= 2 * static_cast<int64_t>(NodeProperty::kCount)) return;
    const auto property = static_cast<NodeProperty>(index / 2);
    const std::optional<ScriptAtom> assigned = argument(call, 0);
    if (index % 2 == 1) {
        // Assigning undefined is ignored rather than stored as text.
        if (!assigned) return;
        switch (property) {
            case NodeProperty::kAttributes: {
                const ScriptAtom held = assigned->unwrapped();
                // A primitive value is ignored, so the present attributes stay.
                if (held.tag() == ScriptAtom::kObjectTag && held.hasPayload()) node->replaceAttributes(*held.objectValue());
                return;
            }
            case NodeProperty::kNodeName: node->setNodeName(atomToString16(*call.runtime, *assigned)); return;
            case NodeProperty::kNodeValue: node->setNodeValue(atomToString16(*call.runtime, *assigned)); return;
            default: return;  // read-only
        }
    }
    switch (property) {
        case NodeProperty::kAttributes: call.result.makeObject(node->attributes()); return;
        case NodeProperty::kChildNodes: call.result.makeObject(node->childNodes()); return;
        case NodeProperty::kFirstChild: setNode(call, node->firstChild()); return;
        case NodeProperty::kLastChild: setNode(call, node->lastChild()); return;
        case NodeProperty::kNextSibling: setNode(call, node->nextSibling()); return;
        case NodeProperty::kPreviousSibling: setNode(call, node->previousSibling()); return;
        case NodeProperty::kParentNode: setNode(call, node->parentNode()); return;
        case NodeProperty::kNodeName: setStringOrNull(call, node->getNodeName()); return;
        case NodeProperty::kNodeType: call.result.makeInt(node->nodeType(), *call.runtime); return;
        case NodeProperty::kNodeValue: setStringOrNull(call, node->getNodeValue()); return;
        case NodeProperty::kPrefix: setStringOrNull(call, node->prefix()); return;
        case NodeProperty::kLocalName: setStringOrNull(call, node->localName()); return;
        case NodeProperty::kNamespaceURI: setStringOrNull(call, node->namespaceURI()); return;
        case NodeProperty::kCount: return;
    }
}

void callLegacyXmlDocumentProperty(NativeCallRecord* record) {
    NativeCallRecord& call = *record;
    const int64_t index = call.methodIndex;
    // A plain node that reaches these accessors is refused here, so the cast to a document is not
    // made for it.
    LegacyXmlDocument* document = receiverDocument(call);
    if (document == nullptr || index < 0 || index >= 2 * static_cast<int64_t>(DocumentProperty::kCount)) {
        return;
    }
    const auto property = static_cast<DocumentProperty>(index / 2);
    if (index % 2 == 1) {
        const std::optional<ScriptAtom> assigned = argument(call, 0);
        if (!assigned) return;
        switch (property) {
            case DocumentProperty::kContentType: document->setContentType(atomToString16(*call.runtime, *assigned)); return;
            case DocumentProperty::kDocTypeDecl: document->setDocTypeDecl(atomToString16(*call.runtime, *assigned)); return;
            // Assigning false is a setting of its own, not a return to unset, so it overrides a
            // true "ignoreWhite" on the prototype.
            case DocumentProperty::kIgnoreWhite: document->setIgnoreWhite(assigned->toBoolean(*call.runtime)); return;
            case DocumentProperty::kLoaded: document->setLoaded(assigned->toBoolean(*call.runtime)); return;
            // Script may overwrite the status; the value stands until it is assigned again or
            // another parse sets it.
            case DocumentProperty::kStatus: document->setStatus(atomToInt(*call.runtime, *assigned)); return;
            case DocumentProperty::kXmlDecl: document->setXmlDecl(atomToString16(*call.runtime, *assigned)); return;
            case DocumentProperty::kCount: return;
        }
    }
    switch (property) {
        case DocumentProperty::kContentType: setString(call, document->contentType()); return;
        case DocumentProperty::kDocTypeDecl:
            // A declaration that was not parsed or assigned leaves the result untouched, where the
            // node's string properties give null.
            if (const std::optional<LumioString16> text = document->docTypeDecl()) setString(call, *text);
            return;
        case DocumentProperty::kIgnoreWhite: call.result.makeBoolean(document->ignoreWhite()); return;
        case DocumentProperty::kLoaded:
            // Loaded has three states, and the unset one leaves the result untouched instead of
            // reading as false.
            if (const std::optional<bool> loaded = document->loaded()) call.result.makeBoolean(*loaded);
            return;
        case DocumentProperty::kStatus: call.result.makeInt(document->getStatus(), *call.runtime); return;
        case DocumentProperty::kXmlDecl:
            if (const std::optional<LumioString16> text = document->xmlDecl()) setString(call, *text);
            return;
        case DocumentProperty::kCount: return;
    }
}

// Accessors live on the prototype, so objects sharing one need a single installation, and the flag
// makes later calls return at once. An object without a prototype gets none. A document receives
// both lists, its own first.
void installLegacyXmlProperties(ScriptObject& object, bool document) {
    ScriptObject* prototype = object.getPrototype();
    if (prototype == nullptr || (prototype->flags() & ScriptObject::kNativeAccessorsInstalled) != 0) return;
    if (document) {
        (void)object.addNativeProperties(kDocumentPropertyNames, callLegacyXmlDocumentProperty, 0);
        // Both lists go on the one prototype, which the installer marks after each list.
        prototype->clearObjectFlags(ScriptObject::kNativeAccessorsInstalled);
    }
    (void)object.addNativeProperties(kNodePropertyNames, callLegacyXmlNodeProperty, 0);
}

}  // namespace lumio
