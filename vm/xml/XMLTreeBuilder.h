#pragma once

#include <cstdint>

namespace vexcore {

class Namespace;
class String;
class XMLElementNode;
class XMLNode;
class XMLNodeList;
struct XMLContext;

// Turns the tokens of one string into node trees, adding to the scanner only the checks a tree needs
// (matching end tags, bound prefixes, unique attributes). Every error is a TypeError of the context;
// the nodes built before it are left unreferenced.
class XMLTreeBuilder {
public:
    // Parses text. With a default namespace the nodes are built below a wrapper element named
    // "parent" in that namespace's URI, which is the result; without one the first node produced is
    // the root (null when the text holds none).
    [[nodiscard]] static XMLNode* parse(XMLContext& context, String* text, Namespace* defaultNamespace);

    // The text conversion to one XML value: an empty text node for no content, the single node,
    // or the single element among whitespace, CDATA, comments and processing instructions;
    // TypeError 1088 otherwise. Uses the context's default namespace (1082 when none is set).
    [[nodiscard]] static XMLNode* toXML(XMLContext& context, String* text);
    // The text conversion to an XML list: every top-level node, detached and with the default
    // namespace in scope. "<>...</>" around the text is the anonymous list syntax and is removed.
    [[nodiscard]] static XMLNodeList* toXMLList(XMLContext& context, String* text);

    // Resolves a tag or attribute name against the declarations of element and its ancestors: name
    // becomes the local part, and the answer is the prefix's namespace (null for an unprefixed
    // attribute, or an unprefixed element without a default declaration). TypeError 1084 for a name
    // that starts or ends with ":", 1083 for an unbound prefix; "xml" is always bound.
    [[nodiscard]] static Namespace* resolvePrefix(XMLContext& context, XMLElementNode* element, String*& name,
                                                  bool attributeForm);
};

}  // namespace vexcore
