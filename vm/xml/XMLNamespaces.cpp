/*
 * Builds the namespaces of the node tree and compares them. Both ways to build one settle the
 * prefix first, then share a helper that interns the URI and takes the API version from the
 * context's public namespace. The comparisons read prefixes through prefixOf, which keeps an
 * absent prefix (null) apart from an empty one.
 */
#include "vm/xml/XMLNamespaces.h"

#include "vm/core/Namespace.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/core/XmlNames.h"
#include "vm/xml/XMLContext.h"

namespace vexcore {

namespace {

Namespace* newNamespace(const XMLContext& context, Atom prefix, String* uri) {
    VmCore& core = context.core;
    String* internedUri = core.internString(uri != nullptr ? uri : core.constant(CoreString::kEmpty));
    return new (core.gc()) Namespace(prefix, internedUri, Namespace::kPublic, context.publicNamespace->apiVersion());
}

}  // namespace

Namespace* XMLNamespaces::make(const XMLContext& context, String* prefix, String* uri) {
    const bool emptyUri = uri == nullptr || uri->isEmpty();
    if (prefix == nullptr) return newNamespace(context, kUndefinedAtom, uri);
    // This test comes before the name check, so prefix "1a" with an empty URI gives null, while
    // "1a" with "urn:x" becomes a namespace without a prefix.
    if (!prefix->isEmpty() && emptyUri) return nullptr;
    if (!prefix->isEmpty() && !XmlNames::isName(prefix)) return newNamespace(context, kUndefinedAtom, uri);
    return newNamespace(context, stringAtom(context.core.internString(prefix)), uri);
}

Namespace* XMLNamespaces::forUri(const XMLContext& context, String* uri) {
    const bool emptyUri = uri == nullptr || uri->isEmpty();
    return newNamespace(context, emptyUri ? stringAtom(context.core.constant(CoreString::kEmpty)) : kUndefinedAtom,
                        uri);
}

String* XMLNamespaces::prefixOf(const Namespace* ns) {
    if (ns == nullptr || !isStringAtom(ns->prefix())) return nullptr;
    return atomString(ns->prefix());
}

bool XMLNamespaces::hasEmptyPrefix(const Namespace* ns) {
    const String* prefix = prefixOf(ns);
    return prefix != nullptr && prefix->isEmpty();
}

bool XMLNamespaces::samePrefix(const Namespace* a, const Namespace* b) {
    const String* first = prefixOf(a);
    const String* second = prefixOf(b);
    // The empty string counts as a prefix, so absent and "" differ.
    if (first == nullptr || second == nullptr) return first == second;
    return first == second || first->equals(second);
}

// Null matches only null here, even against an empty URI; XMLNode::sameName therefore tests
// uriIsEmpty first.
bool XMLNamespaces::sameUri(const Namespace* a, const Namespace* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return String::equalsNullable(a->uri(), b->uri());
}

bool XMLNamespaces::uriIsEmpty(const Namespace* ns) { return ns == nullptr || ns->uri() == nullptr || ns->uri()->isEmpty(); }

}  // namespace vexcore
