#pragma once

#include <span>

namespace vexcore {

class String;
class XMLNode;
struct XMLContext;

// Node trees back to text, under the context's prettyPrinting and prettyIndent settings.
//
// Namespace prefixes are written as the tree declares them; a namespace that no enclosing output
// declares gets a declaration, with the empty prefix when it is free and a made-up three-letter
// prefix ("aaa", "aab", ...) otherwise. The XML namespace is always written with its reserved prefix
// "xml" and never declared, and attributes in a namespace always get a non-empty prefix (an
// unprefixed attribute is in no namespace).
class XMLSerializer {
public:
    // The markup of one node and everything below it.
    [[nodiscard]] static String* toXMLString(XMLContext& context, const XMLNode* node);
    // The markup of each node, joined by line feeds (whatever the settings).
    [[nodiscard]] static String* listToXMLString(XMLContext& context, std::span<XMLNode* const> nodes);
    // The value of attributes, text and CDATA; the text of the children for simple content (comments
    // and processing instructions left out); the markup otherwise.
    [[nodiscard]] static String* toString(XMLContext& context, const XMLNode* node);
    // The joined text of the entries when the list has simple content, else its markup.
    [[nodiscard]] static String* listToString(XMLContext& context, std::span<XMLNode* const> nodes);
    // No entries, one entry with simple content, or several entries none of which is an element.
    [[nodiscard]] static bool listHasSimpleContent(std::span<XMLNode* const> nodes);
    // The start tag alone, for the one-line description a debugger shows.
    [[nodiscard]] static String* startTagString(XMLContext& context, const XMLNode* node);
};

}  // namespace vexcore
