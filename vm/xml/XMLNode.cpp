/*
 * Implements naming, tree queries, deep copy, comparison and namespace lookup for E4X nodes.
 * Attributes, children and declarations are reached through virtual accessors, so the empty
 * answers of a leaf simply end the loops. A name sits either in name_ or in the aux record, and
 * localName and nameNamespace hide the difference from their callers. Some queries climb the
 * parent links to the root, while deepCopy and equals recurse downwards and check the stack at
 * each level.
 */
#include "vm/xml/XMLNode.h"

#include "platform/gc/GC.h"
#include "vm/core/Multiname.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLElementNode.h"
#include "vm/xml/XMLLeafNode.h"
#include "vm/xml/XMLNamespaces.h"

namespace vexcore {

namespace {

// Reads the size from the collector's header, so a node of a derived class counts with its whole
// block, not just sizeof(XMLNode). The pointer must be the start of a collected block.
uint64_t blockSize(const void* block) { return pelgc::GC::headerOf(block)->itemSize; }

}  // namespace

Atom XMLNode::notification() const {
    const XMLNodeAux* record = aux_;
    return record != nullptr ? record->notification() : kNullObjectAtom;
}

uint64_t XMLNode::bytesUsed() const { return ownBytesUsed(); }

// A name or namespace shared by several nodes is counted for each of them, so a sum over a tree
// can exceed the memory really held.
uint64_t XMLNode::ownBytesUsed() const {
    uint64_t bytes = blockSize(this);
    if (const XMLNodeAux* record = aux_; record != nullptr) {
        bytes += blockSize(record);
        if (const String* name = record->name(); name != nullptr) bytes += name->bytesUsed();
        if (const Namespace* ns = record->ns(); ns != nullptr) bytes += ns->bytesUsed();
    } else if (const String* name = name_; name != nullptr) {
        bytes += name->bytesUsed();
    }
    return bytes;
}

String* XMLNode::localName() const {
    const XMLNodeAux* record = aux_;
    return record != nullptr ? record->name() : name_.get();
}

Namespace* XMLNode::nameNamespace(Namespace* publicNamespace) const {
    if (const XMLNodeAux* record = aux_; record != nullptr) {
        // A record may exist for a notification function alone, so the name is checked before a
        // namespace is given out.
        return record->name() != nullptr ? record->ns() : nullptr;
    }
    return name_ != nullptr ? publicNamespace : nullptr;
}

bool XMLNode::getQName(Namespace* publicNamespace, Multiname& name) const {
    String* local = localName();
    // On false the output name is left as it was.
    if (local == nullptr) return false;
    name = Multiname(nameNamespace(publicNamespace), local);
    name.setAttribute(kind() == XMLNodeKind::kAttribute);
    return true;
}

void XMLNode::setQName(VmCore& core, String* name, Namespace* ns) {
    // 1. Names are interned, so that comparing names compares pointers.
    if (name != nullptr && !name->isInterned()) name = core.internString(name);
    // 2. A record keeps its notification; only its name changes.
    if (XMLNodeAux* record = aux_; record != nullptr) {
        // Even a public name goes into the record here: while a record exists localName reads only
        // the record, so a name put in name_ would not be seen.
        record->setName(name, ns);
        return;
    }
    // 3. No name at all.
    if (name == nullptr && ns == nullptr) {
        name_ = nullptr;
        return;
    }
    // 4. A name in the public namespace (or in none) is stored bare.
    if (ns == nullptr || ns->isPublic() || (XMLNamespaces::hasEmptyPrefix(ns) && XMLNamespaces::uriIsEmpty(ns))) {
        // No record exists at this point, so the name still has a single home.
        name_ = name;
        return;
    }
    // 5. Any other namespace needs a record.
    setAux(new (core.gc()) XMLNodeAux(name, ns, kNullObjectAtom));
}

bool XMLNode::sameName(const XMLNode& other) const {
    const String* mine = localName();
    const String* theirs = other.localName();
    // Two nodes without a name match, whatever their namespaces.
    if (mine == nullptr || theirs == nullptr) return mine == theirs;
    if (mine != theirs && !mine->equals(theirs)) return false;
    // A bare name is in the public namespace, whose URI is empty.
    const XMLNodeAux* myRecord = aux_;
    const XMLNodeAux* theirRecord = other.aux_;
    const Namespace* myNs = myRecord != nullptr ? myRecord->ns() : nullptr;
    const Namespace* theirNs = theirRecord != nullptr ? theirRecord->ns() : nullptr;
    // A missing namespace and one with an empty URI count as the same: a bare "a" matches "a" in a
    // namespace with URI "", but not "a" in "urn:x". Prefixes play no part.
    if (XMLNamespaces::uriIsEmpty(myNs) || XMLNamespaces::uriIsEmpty(theirNs)) {
        return XMLNamespaces::uriIsEmpty(myNs) && XMLNamespaces::uriIsEmpty(theirNs);
    }
    return XMLNamespaces::sameUri(myNs, theirNs);
}

void XMLNode::deleteByIndex(uint32_t index) {
    if (index >= numChildren()) return;
    // The parent is cleared first, because after the removal this index no longer leads to the
    // child.
    if (XMLNode* child = childAt(index); child != nullptr) child->setParent(nullptr);
    removeChildAt(index);
}

int32_t XMLNode::childIndex() const {
    const XMLNode* owner = parent_;
    // An attribute has a parent but is not among its children, so the scan could not find it. The
    // scan is linear in the number of siblings.
    if (owner == nullptr || kind() == XMLNodeKind::kAttribute) return -1;
    const uint32_t count = owner->numChildren();
    for (uint32_t i = 0; i < count; ++i) {
        if (owner->childAt(i) == this) return static_cast<int32_t>(i);
    }
    return -1;
}

bool XMLNode::hasSimpleContent() const {
    // These two kinds are neither simple nor complex. An element without children, or with text
    // only, is simple; one element child makes it complex.
    if (kindIn(kind(), XMLKindMask::kCommentOrInstruction)) return false;
    return !hasComplexContent();
}

bool XMLNode::hasComplexContent() const {
    const uint32_t count = numChildren();
    for (uint32_t i = 0; i < count; ++i) {
        const XMLNode* child = childAt(i);
        if (child != nullptr && child->isElement()) return true;
    }
    return false;
}

String* XMLNode::nodeKindName(VmCore& core) const {
    switch (kind()) {
        case XMLNodeKind::kAttribute: return core.constant(CoreString::kAttribute);
        case XMLNodeKind::kText:
        case XMLNodeKind::kCData: return core.constant(CoreString::kText);
        case XMLNodeKind::kComment: return core.constant(CoreString::kComment);
        case XMLNodeKind::kProcessingInstruction: return core.constant(CoreString::kProcessingInstruction);
        case XMLNodeKind::kElement: break;
    }
    return core.constant(CoreString::kElement);
}

// The walk starts at this node, so a node counts as its own descendant; a null argument gives
// false.
bool XMLNode::isSelfOrDescendantOf(const XMLNode* node) const {
    for (const XMLNode* walk = this; walk != nullptr; walk = walk->parent()) {
        if (walk == node) return true;
    }
    return false;
}

bool XMLNode::hasNotificationInChain() const {
    for (const XMLNode* walk = this; walk != nullptr; walk = walk->parent()) {
        if (!isNullOrUndefinedAtom(walk->notification())) return true;
    }
    return false;
}

// Recursion depth follows the depth of the tree, hence the stack check on entry.
XMLNode* XMLNode::deepCopy(XMLContext& context) const {
    context.stackCheck();
    pelgc::GC* gc = context.core.gc();
    // 1. A node of the same kind without parent; a leaf shares the (immutable) value.
    XMLNode* copy = isElement() ? static_cast<XMLNode*>(XMLElementNode::create(gc, nullptr))
                                : XMLLeafNode::create(gc, kind(), nullptr, value());
    // 2. The same name; the notification function stays behind.
    if (String* local = localName(); local != nullptr) copy->setQName(context.core, local, nameNamespace(nullptr));
    if (!isElement()) return copy;

    auto* element = static_cast<XMLElementNode*>(copy);
    // 3. The same declaration objects, in a list of exactly that size.
    if (const uint32_t declared = numNamespaces(); declared != 0) {
        XMLNamespaceList* declarations = XMLNamespaceList::create(gc, declared);
        for (uint32_t i = 0; i < declared; ++i) declarations->list().add(namespaceList()->get(i));
        element->setNamespaceList(declarations);
    }
    // 4. Attributes, then children, each copied below the new element.
    const uint32_t attributeCount = numAttributes();
    for (uint32_t i = 0; i < attributeCount; ++i) {
        XMLNode* attribute = attributeAt(i)->deepCopy(context);
        // The copy comes back without a parent, so its element is set here.
        attribute->setParent(element);
        element->addAttribute(attribute);
    }
    const uint32_t childCount = numChildren();
    // The count is an upper bound, since children skipped below are included in it.
    if (childCount > 1) element->reserveChildList(childCount);
    for (uint32_t i = 0; i < childCount; ++i) {
        const XMLNode* child = childAt(i);
        if (child == nullptr) continue;
        // The filter looks at children only: a comment that is itself the root of the copy is
        // still copied. An element with one text and one ignored comment is copied with one child,
        // so equals() then finds the two different.
        if (child->kind() == XMLNodeKind::kComment && context.settings.ignoreComments) continue;
        if (child->kind() == XMLNodeKind::kProcessingInstruction && context.settings.ignoreProcessingInstructions) {
            continue;
        }
        element->appendChild(child->deepCopy(context));
    }
    return copy;
}

// Declarations, parents and notification functions are not compared. Two elements "x" in the same
// URI are equal even when one uses prefix "a" and the other "b".
bool XMLNode::equals(XMLContext& context, const XMLNode* other) const {
    context.stackCheck();
    if (other == this) return true;
    if (other == nullptr || other->kind() != kind()) return false;
    if (!sameName(*other)) return false;
    if (numAttributes() != other->numAttributes() || numChildren() != other->numChildren()) return false;
    // Values: the same string, or equal text.
    const String* mine = value();
    const String* theirs = other->value();
    // A missing value differs from an empty string.
    if (mine != theirs && (mine == nullptr || theirs == nullptr || !mine->equals(theirs))) return false;
    // Every attribute has an equal one on the other side, in any order.
    const uint32_t attributeCount = numAttributes();
    for (uint32_t i = 0; i < attributeCount; ++i) {
        bool found = false;
        for (uint32_t j = 0; j < attributeCount && !found; ++j) {
            // The equal counts checked above keep j within the other node's attributes as well.
            found = attributeAt(i)->equals(context, other->attributeAt(j));
        }
        if (!found) return false;
    }
    // Children pairwise, in order.
    const uint32_t childCount = numChildren();
    for (uint32_t i = 0; i < childCount; ++i) {
        const XMLNode* child = childAt(i);
        const XMLNode* otherChild = other->childAt(i);
        if (child == nullptr || otherChild == nullptr) {
            if (child != otherChild) return false;
            continue;
        }
        if (!child->equals(context, otherChild)) return false;
    }
    return true;
}

// Looks at this node's own list only and does not climb to the ancestors.
int32_t XMLNode::findInScopeNamespace(const Namespace* ns) const {
    const XMLNamespaceList* declarations = namespaceList();
    if (declarations == nullptr || ns == nullptr) return -1;
    const bool anyPrefix = XMLNamespaces::prefixOf(ns) == nullptr;
    const uint32_t count = declarations->length();
    for (uint32_t i = 0; i < count; ++i) {
        const Namespace* declared = declarations->get(i);
        if (!XMLNamespaces::sameUri(declared, ns)) continue;
        // This comes before the empty-prefix test, so a search without a prefix can also return a
        // declaration that has the empty prefix.
        if (anyPrefix) return static_cast<int32_t>(i);
        if (XMLNamespaces::hasEmptyPrefix(declared)) return -1;
        if (XMLNamespaces::samePrefix(declared, ns)) return static_cast<int32_t>(i);
    }
    return -1;
}

// Climbing from the inside out lets an inner declaration hide an outer one: with p="u1" on the
// child and p="u2", q="u3" on its parent, the result is p="u1", q="u3". Entries already in the
// list on entry hide declarations too.
void XMLNode::collectInScopeNamespaces(RCList<Namespace>& out) const {
    for (const XMLNode* walk = this; walk != nullptr; walk = walk->parent()) {
        const XMLNamespaceList* declarations = walk->namespaceList();
        const uint32_t count = declarations != nullptr ? declarations->length() : 0;
        for (uint32_t i = 0; i < count; ++i) {
            Namespace* declared = declarations->get(i);
            const bool byUri = XMLNamespaces::prefixOf(declared) == nullptr;
            bool hidden = false;
            const uint32_t collected = out.length();
            for (uint32_t j = 0; j < collected && !hidden; ++j) {
                const Namespace* seen = out.get(j);
                // A declaration without a prefix is hidden only by another one without a prefix
                // and with the same URI; a prefixed entry for that URI does not hide it.
                hidden = byUri ? XMLNamespaces::prefixOf(seen) == nullptr && XMLNamespaces::sameUri(seen, declared)
                               : XMLNamespaces::samePrefix(seen, declared);
            }
            if (!hidden) out.add(declared);
        }
    }
}

// The parent link is traced as well, so a node that is still held keeps its ancestors reachable.
bool XMLNode::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    parent_.trace(gc);
    name_.trace(gc);
    aux_.trace(gc);
    return false;
}

}  // namespace vexcore
