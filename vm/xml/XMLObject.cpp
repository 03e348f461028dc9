/*
 * Carries out E4X reads, writes, deletes, tests and searches by name on one tree node, and the
 * script object protocol built on them. The operations filter attributes or children through one
 * shared matching test, so a name selects the same nodes whether it is read, written or deleted.
 * Reads gather nodes into a list object, while writes and deletes edit the tree and report the
 * changes through the XML class. Names arriving from script calls are converted by the XML class
 * before they reach these operations. An object keeps a reference to its node and not a copy, so a
 * change shows through every object that wraps the node.
 */
#include "vm/xml/XMLObject.h"

#include <vector>

#include "vm/core/Multiname.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/XMLChildValue.h"
#include "vm/xml/XMLClass.h"
#include "vm/xml/XMLElementNode.h"
#include "vm/xml/XMLLeafNode.h"
#include "vm/xml/XMLListClass.h"
#include "vm/xml/XMLListObject.h"
#include "vm/xml/XMLNamespaces.h"
#include "vm/xml/XMLSerializer.h"

namespace vexcore {

namespace {

// The name has no namespace constraint: a single null namespace or a null set.
bool anyNamespace(const Multiname& name) {
    // A null set and a null single namespace both mean any namespace. An empty set that is not
    // null is still a constraint, and no node satisfies it.
    if (name.hasNamespaceSet()) return name.namespaceSet() == nullptr;
    return name.singleNamespace() == nullptr;
}

// The namespace a new node named by name takes: the name's only namespace, else fallback.
Namespace* namespaceForNew(const Multiname& name, Namespace* fallback) {
    // A set of several namespaces cannot tell which one a new node belongs to, so it ends at the
    // fallback just as an unconstrained name does.
    if (!name.hasNamespaceSet() && name.singleNamespace() != nullptr) return name.singleNamespace();
    if (name.hasNamespaceSet() && name.namespaceSet() != nullptr && name.namespaceCount() == 1) return name.getNamespace(0);
    return fallback;
}

}  // namespace

XMLObject::XMLObject(DispatchTable* vtable, ScriptObject* prototype, XMLNode* node, Namespace* publicNamespace)
    : XMLNamedProperties(vtable, prototype), node_(node), publicNamespace_(publicNamespace) {}

XMLObject* XMLObject::fromAtom(Atom value) {
    // The cast gives null for objects of another type, lists included, which is why callers test
    // for a list and a single value separately.
    return isObjectAtom(value) ? dynamic_cast<XMLObject*>(atomObject(value)) : nullptr;
}

// ---- E4X names ------------------------------------------------------------------------------------------

bool XMLObject::isIndexName(const Multiname& name, uint32_t& index) {
    // The wildcard has a null local name and must be ruled out before parsing. Callers use index
    // only after a true result.
    return !name.isAttribute() && name.name() != nullptr && name.name()->parseIndex(index);
}

bool XMLObject::matches(const Multiname& name, const XMLNode* node, const Namespace* publicNamespace) {
    const String* local = node->localName();
    // 1. Nodes without a name (text, comments): only the wildcard, unless a foreign namespace is asked.
    if (local == nullptr) {
        if (name.isAttribute() || name.name() != nullptr) return false;
        if (anyNamespace(name)) return true;
        // A constrained name reaches a nameless node only if one of its namespaces has an empty
        // URI, so ns::* with a real URI passes over text and comments.
        for (int32_t i = 0; i < name.namespaceCount(); ++i) {
            const Namespace* ns = name.getNamespace(i);
            if (ns != nullptr && XMLNamespaces::uriIsEmpty(ns)) return true;
        }
        return false;
    }
    // 2. The kind and the local name.
    if (name.isAttribute() != (node->kind() == XMLNodeKind::kAttribute)) return false;
    // The pointer test settles shared strings at once; equals is still needed for equal text held
    // in separate strings.
    if (name.name() != nullptr && name.name() != local && !name.name()->equals(local)) return false;
    // 3. The namespace, by URI.
    if (anyNamespace(name)) return true;
    const Namespace* own = node->nameNamespace(const_cast<Namespace*>(publicNamespace));
    const String* uri = own != nullptr ? own->uri() : nullptr;
    for (int32_t i = 0; i < name.namespaceCount(); ++i) {
        const Namespace* ns = name.getNamespace(i);
        if (ns == nullptr) continue;
        // A node with no namespace, or with a null URI, counts as being in the empty namespace, so
        // a name with an empty URI matches it. Otherwise the URIs must be equal; prefixes play no
        // part.
        const bool bothEmpty = XMLNamespaces::uriIsEmpty(ns) && (uri == nullptr || uri->isEmpty());
        if (bothEmpty || String::equalsNullable(ns->uri(), uri)) return true;
    }
    return false;
}

// ---- [[Get]], [[Put]], [[Delete]], [[HasProperty]], [[Descendants]] --------------------------------------

Atom XMLObject::getProperty(const Multiname& name) {
    // 1. Index 0 is the value itself.
    if (uint32_t index = 0; isIndexName(name, index)) return index == 0 ? toAtom() : kUndefinedAtom;
    // 2. A list that remembers where it came from, holding the matching attributes or children.
    XMLListObject* list = xmlListClassOf(this).make(this, &name);
    XMLNode* x = node_;
    if (name.isAttribute()) {
        const uint32_t count = x->numAttributes();
        for (uint32_t i = 0; i < count; ++i) {
            if (matches(name, x->attributeAt(i), publicNamespace_)) list->appendNode(x->attributeAt(i));
        }
    } else {
        const uint32_t count = x->numChildren();
        for (uint32_t i = 0; i < count; ++i) {
            XMLNode* child = x->childAt(i);
            if (child != nullptr && matches(name, child, publicNamespace_)) list->appendNode(child);
        }
    }
    // Without a match this is an empty list and not undefined; only an index above 0 reads as
    // undefined.
    return list->toAtom();
}

// First the value is turned into c, then surplus matches are removed so that at most one remains,
// and last that place is filled or replaced. Attribute names finish inside their own block and
// never reach the child steps. On a node that is not an element the write is ignored, but an index
// name raises a type error whatever the node's kind.
void XMLObject::putProperty(const Multiname& name, Atom value) {
    XMLClass& xmlClass = xmlClassOf(this);
    VmCore& vm = *core();
    // 1. Indexes cannot be assigned; only elements take properties.
    if (uint32_t index = 0; isIndexName(name, index)) {
        xmlClass.scriptToplevel().throwTypeError(ErrorId::XmlAssignmentToIndexedList);
    }
    XMLNode* x = node_;
    if (!x->isElement()) return;
    XMLContext context = xmlClass.context();

    // 2. The value: attribute and text values become their text; other XML values are copied.
    Atom c = kUndefinedAtom;
    // From here on c is a string, one wrapped node or a list, and the later steps branch on
    // exactly that. A list holding just the attribute id="7" becomes the string "7", while a list
    // of two attributes stays a list.
    if (XMLListObject* list = XMLListObject::fromAtom(value)) {
        if (list->length() == 1 && kindIn(list->nodeAt(0)->kind(), XMLKindMask::kAttributeOrText)) {
            c = stringAtom(list->toString());
        } else {
            c = list->copy()->toAtom();
        }
    } else if (XMLObject* xml = XMLObject::fromAtom(value)) {
        if (kindIn(xml->node()->kind(), XMLKindMask::kAttributeOrText)) {
            c = stringAtom(xml->toString());
        } else {
            // Without the copy, x.a = y.b would link one node into two trees, though a node has a
            // single parent.
            c = xmlClass.wrap(xml->node()->deepCopy(context))->toAtom();
        }
    } else {
        c = stringAtom(vm.atomToString(value));
    }

    // 3. Attributes take the text of the value (a list's texts joined by spaces).
    if (name.isAttribute()) {
        String* text = nullptr;
        if (XMLListObject* list = XMLListObject::fromAtom(c)) {
            // Starting from the empty string makes an empty list give empty text. Nodes with the
            // texts a and b give "a b", as the space goes in front of each item but the first.
            text = vm.constant(CoreString::kEmpty);
            for (uint32_t i = 0; i < list->length(); ++i) {
                if (i > 0) text = vm.concatStrings(text, vm.internStringLatin1(" ", 1));
                text = vm.concatStrings(text, XMLSerializer::toString(context, list->nodeAt(i)));
            }
        } else {
            text = vm.atomToString(c);
        }
        // The first match remains; later ones go.
        XMLNode* first = nullptr;
        // The index moves on only when the attribute stays. A removal shifts the next attribute
        // into slot i, which must then be tested in its turn.
        for (uint32_t i = 0; i < x->numAttributes();) {
            XMLNode* attribute = x->attributeAt(i);
            if (!matches(name, attribute, publicNamespace_)) {
                ++i;
                continue;
            }
            if (first == nullptr) {
                first = attribute;
                ++i;
                continue;
            }
            // The attribute is detached and taken out before the notification, so a handler
            // already sees the element without it.
            attribute->setParent(nullptr);
            x->attributeList()->list().removeAt(i);
            xmlClass.notify(x, CoreString::kAttributeRemoved, stringAtom(attribute->localName()),
                            stringAtom(attribute->value()));
        }
        if (first == nullptr) {
            // The wildcard offers no local name for a new attribute. So @* = v rewrites the first
            // matching attribute and drops the other matches, but does nothing when there is none.
            if (name.name() == nullptr) return;
            Namespace* ns = namespaceForNew(name, publicNamespace_);
            XMLNode* attribute = XMLLeafNode::create(vm.gc(), XMLNodeKind::kAttribute, x, text);
            attribute->setQName(vm, name.name(), ns);
            x->addAttribute(attribute);
            if (!XMLNamespaces::uriIsEmpty(ns)) x->addInScopeNamespace(context, ns);
            xmlClass.notify(x, CoreString::kAttributeAdded, stringAtom(name.name()), stringAtom(text));
        } else {
            // Read before setValue overwrites it, because the notification passes the old value as
            // its detail.
            String* old = first->value();
            first->setValue(text);
            xmlClass.notify(x, CoreString::kAttributeChanged, stringAtom(first->localName()),
                            old != nullptr ? stringAtom(old) : kUndefinedAtom);
        }
        return;
    }

    // 4. Element names must be XML names.
    if (name.name() != nullptr && !vm.isXMLName(stringAtom(name.name()))) return;
    // A wildcard write does not count as primitive. Thus x.a = "t" keeps an existing element a and
    // changes its content, whereas x.* = "t" puts a text node in place of the one child that
    // remains.
    const bool primitiveAssign = isStringAtom(c) && name.name() != nullptr;

    // 5. Matching children from the last: only the first one remains.
    int64_t match = -1;
    // Going downwards keeps k valid, because the child deleted here lies above it. For the
    // children a, b, a and the name a, match is first 2; at k = 0 the child at 2 is deleted and
    // match becomes 0. The test comes before the decrement, so the unsigned counter also handles
    // index 0 and an empty child list.
    for (uint32_t k = x->numChildren(); k-- > 0;) {
        XMLNode* child = x->childAt(k);
        if (child == nullptr || !matches(name, child, publicNamespace_)) continue;
        if (match >= 0) {
            // Fetched before the deletion, since the notification still needs the node. Removed
            // children that are not elements go unreported.
            XMLNode* removed = x->childAt(static_cast<uint32_t>(match));
            x->deleteByIndex(static_cast<uint32_t>(match));
            if (removed != nullptr && removed->isElement()) {
                xmlClass.notifyNode(x, CoreString::kNodeRemoved, removed, nullptr);
            }
        }
        match = k;
    }

    // 6. No match: a primitive makes a new element at the end; anything else goes to the end.
    if (match < 0) {
        // One past the last child, so a replace at this index appends.
        const uint32_t end = x->numChildren();
        if (primitiveAssign) {
            // A single namespace in the name comes first, then the default namespace of the
            // context, then the public one.
            Namespace* ns = namespaceForNew(name, context.defaultNamespace != nullptr ? context.defaultNamespace
                                                                                       : publicNamespace_.get());
            XMLElementNode* element = XMLElementNode::create(vm.gc(), x);
            element->setQName(vm, name.name(), ns);
            (void)x->replace(context, end, XMLChildValue::ofNode(element), nullptr);
            element->addInScopeNamespace(context, ns);
            // The element is linked under x before its text is set, so that assignText can also
            // find a notification function on an ancestor.
            assignText(xmlClass, context, element, atomString(c));
            return;
        }
        match = end;
    }
    // By now match is the kept child or the child count, so it is not negative and the cast loses
    // nothing.
    const auto index = static_cast<uint32_t>(match);

    // 8. A primitive fills the remaining element.
    if (primitiveAssign) {
        // The index is in range, because a primitive without a match has already returned. A match
        // can still be a named node that is not an element; it then falls through and is replaced
        // by text.
        XMLNode* target = x->childAt(index);
        if (target->isElement()) {
            assignText(xmlClass, context, target, atomString(c));
            return;
        }
    }

    // 7. Anything else replaces the child.
    XMLNode* replaced = nullptr;
    if (XMLObject* xml = XMLObject::fromAtom(c)) {
        // The node can be linked in directly, as c already holds a copy made above.
        replaced = x->replace(context, index, XMLChildValue::ofNode(xml->node()), nullptr);
    } else if (XMLListObject* list = XMLListObject::fromAtom(c)) {
        const std::vector<XMLNode*> nodes = list->nodes();
        replaced = x->replace(context, index, XMLChildValue::ofNodes(nodes), nullptr);
    } else {
        replaced = x->replace(context, index, XMLChildValue::ofText(atomString(c)), nullptr);
    }
    // The new child is read back from the tree by index. The range test skips the notification
    // when nothing stands there, as can happen after an empty list is assigned.
    if (index < x->numChildren()) {
        xmlClass.notifyNode(x, replaced != nullptr ? CoreString::kNodeChanged : CoreString::kNodeAdded, x->childAt(index),
                            replaced);
    }
}

// Drops the present content and leaves at most one text child. Child elements are reported while
// they are still in place, and only then unlinked. Assigning the empty string leaves the element
// with no children.
void XMLObject::assignText(XMLClass& xmlClass, XMLContext& context, XMLNode* element, String* text) {
    String* detail = nullptr;
    if (element->hasNotificationInChain()) {
        for (uint32_t i = 0; i < element->numChildren(); ++i) {
            XMLNode* child = element->childAt(i);
            if (child != nullptr && child->isElement()) {
                xmlClass.notifyNode(element, CoreString::kNodeRemoved, child, nullptr);
            }
        }
        // The detail is the first child's value: for <a>old</a> it is "old". It stays null when
        // there are no children or no notification function in the chain.
        if (element->numChildren() > 0 && element->childAt(0) != nullptr) detail = element->childAt(0)->value();
    }
    // Parents are reset while the list still leads to the children. A script object may go on
    // wrapping one of them, and it must not keep pointing to this element.
    for (uint32_t i = 0; i < element->numChildren(); ++i) {
        if (XMLNode* child = element->childAt(i); child != nullptr) child->setParent(nullptr);
    }
    element->clearChildren();
    if (!text->isEmpty()) (void)element->replace(context, 0, XMLChildValue::ofText(text), detail);
}

void XMLObject::deleteProperty(const Multiname& name) {
    // The value is its own item 0 and cannot be removed from itself, so index names delete
    // nothing.
    if (uint32_t index = 0; isIndexName(name, index)) return;
    XMLNode* x = node_;
    XMLClass& xmlClass = xmlClassOf(this);
    if (name.isAttribute()) {
        for (uint32_t i = 0; i < x->numAttributes();) {
            XMLNode* attribute = x->attributeAt(i);
            if (!matches(name, attribute, publicNamespace_)) {
                ++i;
                continue;
            }
            attribute->setParent(nullptr);
            x->attributeList()->list().removeAt(i);
            // Removal only unlinked the attribute, so its name and value can still be read for the
            // notification.
            String* local = attribute->localName();
            String* value = attribute->value();
            xmlClass.notify(x, CoreString::kAttributeRemoved, local != nullptr ? stringAtom(local) : kUndefinedAtom,
                            value != nullptr ? stringAtom(value) : kUndefinedAtom);
        }
        return;
    }
    // The child count is read afresh in each round and i stays put after a deletion. For the
    // children a, a, b and the name a, both deletions happen at i = 0, and the loop ends after b.
    for (uint32_t i = 0; i < x->numChildren();) {
        XMLNode* child = x->childAt(i);
        if (child == nullptr || !matches(name, child, publicNamespace_)) {
            ++i;
            continue;
        }
        x->deleteByIndex(i);
        if (child->isElement()) xmlClass.notifyNode(x, CoreString::kNodeRemoved, child, nullptr);
    }
}

// Stops at the first match and builds no list, unlike getProperty. For an index name the answer
// depends on the index alone, not on the children.
bool XMLObject::hasProperty(const Multiname& name) {
    if (uint32_t index = 0; isIndexName(name, index)) return index == 0;
    const XMLNode* x = node_;
    if (name.isAttribute()) {
        for (uint32_t i = 0; i < x->numAttributes(); ++i) {
            if (matches(name, x->attributeAt(i), publicNamespace_)) return true;
        }
        return false;
    }
    for (uint32_t i = 0; i < x->numChildren(); ++i) {
        const XMLNode* child = x->childAt(i);
        if (child != nullptr && matches(name, child, publicNamespace_)) return true;
    }
    return false;
}

XMLListObject* XMLObject::descendants(const Multiname& name) {
    // Made with no origin and no name, so this list does not remember where it came from.
    XMLListObject* list = xmlListClassOf(this).make(nullptr, nullptr);
    XMLContext context = xmlClassOf(this).context();
    collectDescendants(context, node_, name, publicNamespace_, list);
    return list;
}

// Each match is appended before the nodes below it, which gives document order: for
// <a><b><c/></b><b/></a> the wildcard yields b, c, b. The starting node itself is not a candidate,
// though its attributes are.
void XMLObject::collectDescendants(XMLContext& context, const XMLNode* node, const Multiname& name,
                                   const Namespace* publicNamespace, XMLListObject* into) {
    // The recursion goes one call deeper per tree level, so a deeply nested document has to be
    // checked against the stack limit.
    context.stackCheck();
    if (name.isAttribute()) {
        for (uint32_t i = 0; i < node->numAttributes(); ++i) {
            if (matches(name, node->attributeAt(i), publicNamespace)) into->appendNode(node->attributeAt(i));
        }
    }
    for (uint32_t i = 0; i < node->numChildren(); ++i) {
        XMLNode* child = node->childAt(i);
        if (child == nullptr) continue;
        if (!name.isAttribute() && matches(name, child, publicNamespace)) into->appendNode(child);
        if (child->isElement()) collectDescendants(context, child, name, publicNamespace, into);
    }
}

// ---- The object protocol --------------------------------------------------------------------------------

Atom XMLObject::getDescendants(const Multiname* name) {
    Multiname converted;
    xmlClassOf(this).coerceName(name, converted);
    return descendants(converted)->toAtom();
}

Atom XMLObject::callStringMethod(ScriptObject* receiver, String* text, const Multiname* name, int32_t argc, Atom* argv) {
    auto& toplevel = static_cast<Toplevel&>(receiver->toplevel());
    // The text becomes the target of the call and also picks the vtable, so the value <a>abc</a>
    // answers toUpperCase as the string "abc" would.
    const Atom self = stringAtom(text);
    return toplevel.callproperty(self, name, argc, argv, toplevel.toVTable(self));
}

// The prototype chain is asked first, so a child element that shares its name with a method does
// not hide the method from calls.
Atom XMLObject::callProperty(const Multiname* name, int32_t argc, Atom* argv) {
    // 1. The prototype chain (the prototype functions and those of Object).
    Atom function = XMLClass::prototypeProperty(delegate(), name);
    // 2. A child list; an empty one on simple content calls the String method of the name.
    if (isUndefinedAtom(function)) {
        Multiname converted;
        xmlClassOf(this).coerceName(name, converted);
        function = getProperty(converted);
        XMLListObject* list = XMLListObject::fromAtom(function);
        // The text takes over only if no child has the name and the content is simple. In other
        // cases the list itself goes on to the call below.
        if (list != nullptr && list->length() == 0 && node_->hasSimpleContent()) {
            return callStringMethod(this, toString(), name, argc, argv);
        }
    }
    // 3. Only functions are called.
    if (!isObjectAtom(function)) {
        xmlClassOf(this).scriptToplevel().throwTypeError(ErrorId::CallOfNonFunction, core()->constant(CoreString::kValue));
    }
    // Slot 0 carries the receiver, so argv needs room for it even when no arguments are passed.
    // The function runs with this XML value as its receiver.
    argv[0] = toAtom();
    return atomObject(function)->call(argc, argv);
}

Atom XMLObject::getUintProperty(uint32_t index) { return index == 0 ? toAtom() : kUndefinedAtom; }

void XMLObject::setUintProperty(uint32_t /*index*/, Atom /*value*/) {
    xmlClassOf(this).scriptToplevel().throwTypeError(ErrorId::XmlAssignmentToIndexedList);
}

// Nothing is deleted, yet the result is true, in line with deleteProperty ignoring index names.
bool XMLObject::delUintProperty(uint32_t /*index*/) { return true; }

bool XMLObject::hasUintProperty(uint32_t index) { return index == 0; }

String* XMLObject::toString() {
    XMLContext context = xmlClassOf(this).context();
    return XMLSerializer::toString(context, node_);
}

String* XMLObject::toXMLString() {
    XMLContext context = xmlClassOf(this).context();
    return XMLSerializer::toXMLString(context, node_);
}

Atom XMLObject::nextName(int32_t index) {
    return index == 1 ? stringAtom(core()->constant(CoreString::kZero)) : kNullStringAtom;
}

Atom XMLObject::nextValue(int32_t index) { return index == 1 ? toAtom() : kUndefinedAtom; }

// Enumeration sees a single entry at position 1: 0 leads to 1, and 1 leads back to 0, which ends
// it. That entry has the name "0" and the value itself.
int32_t XMLObject::nextNameIndex(int32_t index) { return index == 0 ? 1 : 0; }

bool XMLObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The two own references are traced in the first step only. Later steps arrive with a cursor
    // above 0 and continue inside the base class, whose result is passed on.
    if (cursor == 0) {
        node_.trace(gc);
        publicNamespace_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
