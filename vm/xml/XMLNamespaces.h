#pragma once

namespace vexcore {

class Namespace;
class String;
struct XMLContext;

// Namespace creation and comparison as the E4X node tree needs them. A namespace's prefix is either
// a string (possibly empty) or absent (undefined); URIs and prefixes are interned.
class XMLNamespaces {
public:
    // A namespace declared with a prefix (null: no prefix) and a URI: a prefix that is neither empty
    // nor an XML name becomes no prefix; an empty URI with a non-empty prefix declares nothing (null).
    [[nodiscard]] static Namespace* make(const XMLContext& context, String* prefix, String* uri);
    // The namespace of a URI alone: the empty prefix for the empty URI, no prefix for any other.
    [[nodiscard]] static Namespace* forUri(const XMLContext& context, String* uri);

    // The prefix string, or null when the namespace has none.
    [[nodiscard]] static String* prefixOf(const Namespace* ns);
    // The prefix is the empty string.
    [[nodiscard]] static bool hasEmptyPrefix(const Namespace* ns);
    // Both without a prefix, or both with equal prefix strings.
    [[nodiscard]] static bool samePrefix(const Namespace* a, const Namespace* b);
    [[nodiscard]] static bool sameUri(const Namespace* a, const Namespace* b);
    // A null namespace, or one whose URI is empty.
    [[nodiscard]] static bool uriIsEmpty(const Namespace* ns);
};

}  // namespace vexcore
