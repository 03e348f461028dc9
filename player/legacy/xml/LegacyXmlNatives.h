#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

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

// The dispatchers of the XML native class. The record's methodIndex is the method (LegacyXmlMethod)
// or, for the property lists, the accessor: getter 2k, setter 2k + 1 of property k. Results need no
// count of their own: every object answered is held by its node. A call on a receiver of the wrong
// kind, or without the arguments it needs, leaves the result undefined and changes nothing.
void callLegacyXmlMethod(NativeCallRecord* call);
// The accessors of the node property list (attributes, childNodes, ... namespaceURI) and of the
// document property list (contentType, ... xmlDecl).
void callLegacyXmlNodeProperty(NativeCallRecord* call);
void callLegacyXmlDocumentProperty(NativeCallRecord* call);

// Installs the node property list (and for a document the document list too) on the object's
// prototype, once per prototype.
void installLegacyXmlProperties(ScriptObject& object, bool document);

}  // namespace lumio
