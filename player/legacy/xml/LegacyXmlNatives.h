#pragma once

#include <cstdint>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;

// The native class of the legacy XML objects: its methods by index.
enum class LegacyXmlMethod : int32_t {
    kXMLNodeConstructor = 0,
    kCloneNode = 1,
    kRemoveNode = 2,
    kInsertBefore = 3,
    kAppendChild = 4,
    kHasChildNodes = 5,
    kToString = 6,
    kGetNamespaceForPrefix = 7,
    kGetPrefixForNamespace = 8,
    kXMLConstructor = 9,
    kCreateElement = 10,
    kCreateTextNode = 11,
    kParseXML = 12,
    kLoadVarsConstructor = 13,
};

// One call of an XML native: the method (or, for the property lists, the accessor: getter 2k, setter
// 2k + 1 of property k), the receiver (for a construction the new object), the arguments and the
// result, undefined on entry. Results need no count of their own: every object answered is held by
// its node. A call on a receiver of the wrong kind, or without the arguments it
// needs, leaves the result undefined and changes nothing.
struct LegacyXmlCall {
    LegacyXmlCall(LegacyRuntime& runtime, int64_t index, ScriptAtom receiver, const ScriptAtom* arguments,
                  int32_t count, bool isConstruction = false)
        : runtime(runtime), index(index), thisValue(receiver), args(arguments), argc(count), constructing(isConstruction) {}

    LegacyRuntime& runtime;
    int64_t index;
    ScriptAtom thisValue;
    const ScriptAtom* args;
    int32_t argc;
    bool constructing;
    ScriptAtom result;
};

// The methods of the XML native class (LegacyXmlMethod).
void callLegacyXmlMethod(LegacyXmlCall& call);
// The accessors of the node property list (attributes, childNodes, ... namespaceURI) and of the
// document property list (contentType, ... xmlDecl).
void callLegacyXmlNodeProperty(LegacyXmlCall& call);
void callLegacyXmlDocumentProperty(LegacyXmlCall& call);

// Installs the node property list (and for a document the document list too) on the object's
// prototype, once per prototype, with the runtime's XML property dispatchers.
void installLegacyXmlProperties(ScriptObject& object, bool document);

}  // namespace lumio
