/*
 * Keeps an element's attributes, namespace declarations and children, and carries out the E4X
 * edits on them. A lone child is held directly in singleChild_ and moves to the list children_
 * when the list form is needed; at most one of the two is set, and numChildren and childAt hide
 * the difference. insert and replace refuse cycles first and then share their work: a single
 * insertion becomes a placeholder that replace fills, and a list replacement goes through
 * insertChecked. The index-based child setters leave parent links to their callers.
 */
#include "vm/xml/XMLElementNode.h"

#include "vm/core/VmCore.h"
#include "vm/xml/XMLChildValue.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLLeafNode.h"
#include "vm/xml/XMLNamespaces.h"
#include "vm/xml/XMLNotifier.h"

namespace vexcore {

uint32_t XMLElementNode::numAttributes() const {
    const XMLNodeList* list = attributes_;
    return list != nullptr ? list->length() : 0;
}

uint32_t XMLElementNode::numNamespaces() const {
    const XMLNamespaceList* list = namespaces_;
    return list != nullptr ? list->length() : 0;
}

uint32_t XMLElementNode::numChildren() const {
    if (const XMLNodeList* list = children_; list != nullptr) return list->length();
    return singleChild_ != nullptr ? 1 : 0;
}

// Null means either an index past the end or a null entry in the list, so loops over the children
// have to test for it.
XMLNode* XMLElementNode::childAt(uint32_t index) const {
    if (const XMLNodeList* list = children_; list != nullptr) {
        return index < list->length() ? list->get(index) : nullptr;
    }
    return index == 0 ? singleChild_.get() : nullptr;
}

void XMLElementNode::clearChildren() {
    singleChild_ = nullptr;
    children_ = nullptr;
}

// Afterwards children_ is set, even for a childless element, and singleChild_ is null; callers
// rely on this to use children_ without a test.
void XMLElementNode::childrenToList() {
    if (children_ != nullptr) return;
    XMLNode* single = singleChild_;
    XMLNodeList* list = XMLNodeList::create(gc(), single != nullptr ? 2 : 1);
    if (single != nullptr) list->list().add(single);
    children_ = list;
    singleChild_ = nullptr;
}

void XMLElementNode::reserveChildList(uint32_t capacity) {
    if (children_ != nullptr || singleChild_ != nullptr) return;
    children_ = XMLNodeList::create(gc(), capacity);
}

void XMLElementNode::setChildAt(uint32_t index, XMLNode* node) {
    if (index == 0 && singleChild_ != nullptr) {
        singleChild_ = node;
        return;
    }
    childrenToList();
    GCList<XMLNode>& list = children_->list();
    // Past the end the list grows with null entries up to index.
    if (index >= list.length()) {
        // With two entries and index 4, null entries are added at 2, 3 and 4, and set then fills
        // 4.
        list.ensureCapacity(index + 1);
        while (list.length() <= index) list.add(nullptr);
    }
    list.set(index, node);
}

void XMLElementNode::insertChildAt(uint32_t index, XMLNode* node) {
    childrenToList();
    children_->list().insert(index, node);
}

// An index past the end is ignored. The removed node keeps its parent link.
void XMLElementNode::removeChildAt(uint32_t index) {
    childrenToList();
    GCList<XMLNode>& list = children_->list();
    if (index < list.length()) list.removeAt(index);
}

void XMLElementNode::addAttribute(XMLNode* node) {
    if (attributes_ == nullptr) attributes_ = XMLNodeList::create(gc(), 1);
    attributes_->list().add(node);
}

void XMLElementNode::appendChild(XMLNode* node) {
    node->setParent(this);
    if (children_ == nullptr && singleChild_ == nullptr) {
        singleChild_ = node;
        return;
    }
    childrenToList();
    children_->list().add(node);
}

void XMLElementNode::setNotification(Atom function, Namespace* publicNamespace) {
    // An existing record only gets the new function; a new one is also given the local name and
    // the public namespace.
    if (XMLNodeAux* record = aux(); record != nullptr) {
        record->setNotification(function);
        return;
    }
    setAux(new (gc()) XMLNodeAux(localName(), publicNamespace, function));
}

void XMLElementNode::checkNotAncestor(XMLContext& context, const XMLNode* node) const {
    // The test looks upwards from this element: with a containing b, putting a into b is refused
    // because b descends from a, and so is putting a into itself.
    if (node != nullptr && isSelfOrDescendantOf(node)) context.throwTypeError(ErrorId::XmlIllegalCyclicalLoop);
}

void XMLElementNode::checkInsertable(XMLContext& context, const XMLChildValue& value) const {
    switch (value.kind()) {
        case XMLChildValue::Kind::kNode: checkNotAncestor(context, value.node()); break;
        case XMLChildValue::Kind::kNodes:
            for (const XMLNode* node : value.nodes()) checkNotAncestor(context, node);
            break;
        case XMLChildValue::Kind::kText: break;
    }
}

void XMLElementNode::insert(XMLContext& context, uint32_t index, const XMLChildValue& value) {
    // Every node is checked before anything moves, so that a refused insertion changes nothing.
    checkInsertable(context, value);
    insertChecked(context, index, value);
}

// Shared by insert and replace, which have checked for cycles by then; call it only after
// checkInsertable.
void XMLElementNode::insertChecked(XMLContext& context, uint32_t index, const XMLChildValue& value) {
    // 1. An empty list inserts nothing; anything else is one child or the list's count.
    const uint32_t count = value.kind() == XMLChildValue::Kind::kNodes ? static_cast<uint32_t>(value.nodes().size()) : 1;
    if (count == 0) return;
    // 2. A childless element gets a list sized for what comes.
    reserveChildList(count);
    // 3. One node or text: a placeholder that replace fills.
    if (value.kind() != XMLChildValue::Kind::kNodes) {
        // The null entry moves later children up by one; replace then finds no previous child in
        // the slot, so none is detached.
        insertChildAt(index, nullptr);
        replace(context, index, value, nullptr);
        return;
    }
    // 4. The list's nodes in order, neither copied nor taken from a former parent.
    for (uint32_t j = 0; j < count; ++j) {
        XMLNode* node = value.nodes()[j];
        node->setParent(this);
        // index + j keeps the order: x and y put at 1 into a, b give a, x, y, b.
        insertChildAt(index + j, node);
    }
}

XMLNode* XMLElementNode::replace(XMLContext& context, uint32_t index, const XMLChildValue& value, String* detail) {
    // False for an attribute and for a null node, which both end as text in step 4.
    const bool takesNode = value.kind() == XMLChildValue::Kind::kNode && value.node() != nullptr &&
                           value.node()->kind() != XMLNodeKind::kAttribute;
    // Runs before step 1, so a refused value leaves no null placeholder behind. Text and
    // attributes skip it, since a new text node can't close a loop.
    if (takesNode || value.kind() == XMLChildValue::Kind::kNodes) checkInsertable(context, value);

    // 1. Past the end: a placeholder is appended and filled.
    if (index >= numChildren()) {
        // With 2 children, index 7 becomes 2: the new child goes directly after the last one, with
        // no gap.
        index = numChildren();
        childrenToList();
        children_->list().add(nullptr);
    }
    // Read before the slot changes, as it is the return value and supplies the old text for the
    // notification.
    XMLNode* previous = childAt(index);

    // 2. A node (other than an attribute) takes the place as it is.
    if (takesNode) {
        XMLNode* node = value.node();
        node->setParent(this);
        if (previous != nullptr && index < numChildren()) previous->setParent(nullptr);
        setChildAt(index, node);
        return previous;
    }
    // 3. A list replaces the child by its nodes.
    if (value.kind() == XMLChildValue::Kind::kNodes) {
        // An empty list therefore only takes the child out, since insertChecked returns at a count
        // of 0.
        deleteByIndex(index);
        insertChecked(context, index, value);
        return previous;
    }
    // 4. Anything else becomes a text node; an attribute gives its value.
    String* text = value.kind() == XMLChildValue::Kind::kText ? value.text()
                   : value.node() != nullptr                   ? value.node()->value()
                                                               : nullptr;
    if (text == nullptr) text = context.core.constant(CoreString::kEmpty);
    XMLNode* textNode = XMLLeafNode::create(gc(), XMLNodeKind::kText, this, text);
    if (previous != nullptr) previous->setParent(nullptr);
    setChildAt(index, textNode);
    // Comes after the slot is filled, so the functions see the finished change. The old value is
    // that of the replaced child; the caller's detail counts only when the slot was empty.
    if (context.notifier != nullptr && textNode->hasNotificationInChain()) {
        context.notifier->notifyTextSet(textNode, text, previous != nullptr ? previous->value() : detail);
    }
    return previous;
}

void XMLElementNode::addInScopeNamespace(XMLContext& context, Namespace* ns) {
    // 1. Only namespaces with a prefix are declared.
    if (ns == nullptr || XMLNamespaces::prefixOf(ns) == nullptr) return;
    // 2. The empty prefix is not declared on an element whose own name has no namespace URI.
    Namespace* own = nameNamespace(context.publicNamespace);
    // Declaring xmlns="u" there would put the unprefixed name into u once the element is written
    // out and read again.
    if (XMLNamespaces::hasEmptyPrefix(ns) && own != nullptr && XMLNamespaces::uriIsEmpty(own)) return;
    // 3. The last declaration of the prefix goes when its URI differs; the new one is added unless an
    //    identical one remains.
    if (namespaces_ == nullptr) namespaces_ = XMLNamespaceList::create(gc(), 1);
    RCList<Namespace>& declarations = namespaces_->list();
    bool present = false;
    // Counts down from the last entry; testing i before the decrement ends the unsigned loop after
    // entry 0. The search stops at the first match, so earlier declarations of the prefix are not
    // touched.
    for (uint32_t i = declarations.length(); i-- > 0;) {
        if (!XMLNamespaces::samePrefix(declarations.get(i), ns)) continue;
        if (XMLNamespaces::sameUri(declarations.get(i), ns)) {
            present = true;
        } else {
            declarations.removeAt(i);
        }
        break;
    }
    if (!present) declarations.add(ns);
    // 4. Names that used the prefix keep their URI without it.
    if (own != nullptr && XMLNamespaces::prefixOf(own) != nullptr && XMLNamespaces::samePrefix(own, ns)) {
        // With p newly bound to u2, a name p:a in u1 would change its meaning; it becomes a in u1
        // with no prefix.
        setQName(context.core, localName(), XMLNamespaces::forUri(context, own->uri()));
    }
    const uint32_t attributeCount = numAttributes();
    for (uint32_t i = 0; i < attributeCount; ++i) {
        XMLNode* attribute = attributeAt(i);
        Namespace* attributeNs = attribute->nameNamespace(context.publicNamespace);
        if (attributeNs == nullptr || XMLNamespaces::prefixOf(attributeNs) == nullptr) continue;
        if (!XMLNamespaces::samePrefix(attributeNs, ns)) continue;
        attribute->setQName(context.core, attribute->localName(),
                            XMLNamespaces::forUri(context, attributeNs->uri()));
    }
}

void XMLElementNode::dispose() {
    const uint32_t attributeCount = numAttributes();
    for (uint32_t i = 0; i < attributeCount; ++i) attributeAt(i)->dispose();
    const uint32_t childCount = numChildren();
    for (uint32_t i = 0; i < childCount; ++i) {
        XMLNode* child = childAt(i);
        if (child == nullptr) continue;
        // The child must still have its children when its own dispose walks them, so clearChildren
        // comes last. This element's own parent link and child references are left to its caller.
        child->dispose();
        child->setParent(nullptr);
        child->clearChildren();
    }
}

uint64_t XMLElementNode::bytesUsed() const {
    uint64_t bytes = ownBytesUsed();
    const uint32_t declared = numNamespaces();
    for (uint32_t i = 0; i < declared; ++i) bytes += namespaces_->get(i)->bytesUsed();
    const uint32_t attributeCount = numAttributes();
    for (uint32_t i = 0; i < attributeCount; ++i) bytes += attributeAt(i)->bytesUsed();
    const uint32_t childCount = numChildren();
    for (uint32_t i = 0; i < childCount; ++i) {
        if (const XMLNode* child = childAt(i); child != nullptr) bytes += child->bytesUsed();
    }
    return bytes;
}

// The four members are traced on every call, whatever the cursor.
bool XMLElementNode::trace(pelgc::GC* gc, std::size_t cursor) {
    XMLNode::trace(gc, cursor);
    attributes_.trace(gc);
    namespaces_.trace(gc);
    singleChild_.trace(gc);
    children_.trace(gc);
    return false;
}

}  // namespace vexcore
