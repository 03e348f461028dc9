/*
 * Keeps an ordered run of XML nodes plus a target, the object and property name the list was read
 * from. A query result remembers its target, so assigning through an empty result can create the
 * missing element: resolveValue climbs the target chain, and putIndex adds the new node to the
 * parent as well as to the list. Get, put, delete and has first split off index names, which mean
 * a position; other names go to the entries. append can leave the target out of date, marked by
 * appended_, so fixTarget runs before a copy or an assignment relies on it.
 */
#include "vm/xml/XMLListObject.h"

#include "vm/core/Multiname.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/XMLChildValue.h"
#include "vm/xml/XMLClass.h"
#include "vm/xml/XMLElementNode.h"
#include "vm/xml/XMLLeafNode.h"
#include "vm/xml/XMLListClass.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLObject.h"
#include "vm/xml/XMLSerializer.h"

namespace vexcore {

XMLListObject::XMLListObject(DispatchTable* vtable, ScriptObject* prototype, ScriptObject* targetObject,
                             const Multiname* targetProperty)
    : XMLNamedProperties(vtable, prototype), targetObject_(targetObject) {
    setTargetProperty(targetProperty);
}

XMLListObject* XMLListObject::fromAtom(Atom value) {
    return isObjectAtom(value) ? dynamic_cast<XMLListObject*>(atomObject(value)) : nullptr;
}

// ---- Entries ----------------------------------------------------------------------------------------------

XMLNodeList* XMLListObject::entries() {
    // The node list is created on the first write. Readers go through length(), which counts a
    // missing list as 0, and so never allocate one.
    if (entries_ == nullptr) entries_ = XMLNodeList::create(gc(), 1);
    return entries_;
}

uint32_t XMLListObject::length() const {
    const XMLNodeList* list = entries_;
    return list != nullptr ? list->length() : 0;
}

// The bounds check also covers a list whose entries_ is still null, as its length is 0. Past the
// end the answer is null.
XMLNode* XMLListObject::nodeAt(uint32_t index) const { return index < length() ? entries_->get(index) : nullptr; }

XMLObject* XMLListObject::entryAt(uint32_t index) { return xmlClassOf(this).wrap(nodeAt(index)); }

// A snapshot: later changes to the list do not reach the vector, which putIndex relies on while it
// removes and inserts entries.
std::vector<XMLNode*> XMLListObject::nodes() const {
    std::vector<XMLNode*> out;
    out.reserve(length());
    for (uint32_t i = 0; i < length(); ++i) out.push_back(entries_->get(i));
    return out;
}

// An XML value adds its node and marks the target for fixTarget. A list replaces the target with
// its own. Any other value is ignored.
void XMLListObject::append(Atom value) {
    if (XMLObject* xml = XMLObject::fromAtom(value)) {
        appendNode(xml->node());
        appended_ = true;
        return;
    }
    XMLListObject* other = XMLListObject::fromAtom(value);
    if (other == nullptr) return;
    // A list hands over its target and its entries.
    setTargetObject(other->targetObject());
    Multiname property;
    const bool hasProperty = other->targetProperty(property);
    setTargetProperty(hasProperty ? &property : nullptr);
    // The count is read before the loop, so appending a list to itself ends: two entries become
    // four.
    const uint32_t count = other->length();
    for (uint32_t i = 0; i < count; ++i) entries()->list().add(other->nodeAt(i));
    // The target was just taken from the other list, so fixTarget must not derive it again from
    // the last entry.
    appended_ = false;
}

void XMLListObject::appendNode(XMLNode* node) {
    // Queries append what their target names, so the target stays as it was made.
    entries()->list().add(node);
}

void XMLListObject::insertNode(uint32_t index, XMLNode* node) { entries()->list().insert(index, node); }

void XMLListObject::setNodeAt(uint32_t index, XMLNode* node) {
    // An index past the end does not leave a gap: with length 2, index 9 stores the node as entry
    // 2.
    if (index >= length()) {
        entries()->list().add(node);
        return;
    }
    entries_->list().set(index, node);
}

void XMLListObject::removeAt(uint32_t index) {
    if (index < length()) entries_->list().removeAt(index);
}

// ---- Target -----------------------------------------------------------------------------------------------

bool XMLListObject::targetProperty(Multiname& out) const {
    if (!hasTargetProperty_) return false;
    const XMLNamespaceList* namespaces = targetNamespaces_;
    if (namespaces == nullptr) {
        out = Multiname(static_cast<Namespace*>(nullptr), targetName_.get());
    } else if (namespaces->length() == 1) {
        out = Multiname(namespaces->get(0), targetName_.get());
    } else {
        NamespaceSet* set = NamespaceSet::create(const_cast<XMLListObject*>(this)->gc(),
                                                 static_cast<int32_t>(namespaces->length()));
        for (uint32_t i = 0; i < namespaces->length(); ++i) set->setAt(static_cast<int32_t>(i), namespaces->get(i));
        out = Multiname(set, targetName_.get());
    }
    out.setAttribute(targetAttribute_);
    return true;
}

// Stores the name in parts, so the Multiname passed in need not outlive the call. A null name
// clears every part, which keeps an old name or namespace from showing through later.
void XMLListObject::setTargetProperty(const Multiname* name) {
    hasTargetProperty_ = name != nullptr;
    targetName_ = name != nullptr ? name->name() : nullptr;
    targetAttribute_ = name != nullptr && name->isAttribute();
    targetNamespaces_ = nullptr;
    if (name == nullptr) return;
    // A null set or a null single namespace stands for any namespace and is stored as a null list,
    // the form targetProperty turns back into a null namespace.
    const bool any = name->hasNamespaceSet() ? name->namespaceSet() == nullptr : name->singleNamespace() == nullptr;
    if (any) return;
    const int32_t count = name->namespaceCount();
    XMLNamespaceList* namespaces = XMLNamespaceList::create(gc(), static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Null members of a set are dropped, so the stored list can be shorter than count.
        if (Namespace* ns = name->getNamespace(i); ns != nullptr) namespaces->list().add(ns);
    }
    targetNamespaces_ = namespaces;
}

// Does its work only after append added an XML value to a list that still has entries; otherwise
// the target stands as it was given. The flag is cleared on both paths, so a second call changes
// nothing.
void XMLListObject::fixTarget() {
    if (!appended_ || length() == 0) {
        appended_ = false;
        return;
    }
    XMLNode* last = nodeAt(length() - 1);
    // 1. The target object: the parent of the last entry.
    if (XMLNode* parent = last->parent(); parent != nullptr) {
        XMLObject* target = XMLObject::fromAtom(targetObject_ != nullptr ? targetObject_->toAtom() : kUndefinedAtom);
        // Only an XML target is moved to the new parent. A null target or a target that is a list
        // stays as it is.
        if (target != nullptr && target->node() != parent) setTargetObject(xmlClassOf(this).wrap(parent));
    } else {
        setTargetObject(nullptr);
    }
    // 2. The target property: the last entry's name.
    if (last->kind() != XMLNodeKind::kProcessingInstruction) {
        Multiname name;
        if (last->getQName(xmlClassOf(this).publicNamespace(), name)) setTargetProperty(&name);
    }
    appended_ = false;
}

// ---- Copy, resolve, equality ------------------------------------------------------------------------------

XMLListObject* XMLListObject::copy() {
    // The target is settled first, so that the copy starts with the current one. Each node is
    // deep-copied, which keeps changes to the copy out of the original tree.
    fixTarget();
    Multiname property;
    const bool hasProperty = targetProperty(property);
    XMLListObject* made = xmlListClassOf(this).make(targetObject_, hasProperty ? &property : nullptr);
    XMLContext context = xmlClassOf(this).context();
    for (uint32_t i = 0; i < length(); ++i) made->entries()->list().add(nodeAt(i)->deepCopy(context));
    return made;
}

// Answers what an assignment through this list should act on, creating missing elements on the
// way. For x.a.b with neither child present, the list for b asks the list for a, which creates a
// in x; then b is created in a. The null atom means that nothing can be created.
Atom XMLListObject::resolveValue() {
    // 1. A list with entries is its own value.
    if (length() > 0) return toAtom();
    XMLClass& xmlClass = xmlClassOf(this);
    XMLContext context = xmlClass.context();
    // The method calls itself once per list in the target chain, so a long chain could use up the
    // stack.
    context.stackCheck();
    fixTarget();
    // 2. Only element names of a target can be created.
    Multiname property;
    ScriptObject* target = targetObject_;
    // A name without a local part matches any element, so there is no single name to create one
    // under.
    if (target == nullptr || !targetProperty(property) || property.isAttribute() || property.name() == nullptr) {
        return kNullObjectAtom;
    }
    // 3. The base: the target XML, or what the target list resolves to.
    Atom base = target->toAtom();
    if (XMLListObject* list = XMLListObject::fromAtom(base)) base = list->resolveValue();
    if (isNullOrUndefinedAtom(base)) return kNullObjectAtom;
    // 4. The base's property; an empty one is created by assigning the empty string.
    auto get = [&](Atom from) -> Atom {
        if (XMLObject* xml = XMLObject::fromAtom(from)) return xml->getProperty(property);
        if (XMLListObject* list = XMLListObject::fromAtom(from)) return list->getProperty(property);
        return kNullObjectAtom;
    };
    XMLListObject* found = XMLListObject::fromAtom(get(base));
    if (found == nullptr) return kNullObjectAtom;
    if (found->length() > 0) return found->toAtom();
    // With several elements in the base it would be undecided which one receives the new child,
    // hence the TypeError. The check comes after the lookup, so a property that already exists is
    // still returned.
    if (XMLListObject* list = XMLListObject::fromAtom(base); list != nullptr && list->length() > 1) {
        xmlClass.scriptToplevel().throwTypeError(ErrorId::XmlAssignmentOneItemLists);
    }
    const Atom empty = stringAtom(core()->constant(CoreString::kEmpty));
    if (XMLObject* xml = XMLObject::fromAtom(base)) {
        xml->putProperty(property, empty);
    } else if (XMLListObject* list = XMLListObject::fromAtom(base)) {
        list->putProperty(property, empty);
    }
    // The property is read again because found was taken before the assignment and is still empty.
    return get(base);
}

bool XMLListObject::listEquals(Atom value) {
    VmCore& vm = *core();
    // 1. undefined equals the empty list.
    if (isUndefinedAtom(value)) return length() == 0;
    // 2. Lists: the same length and pairwise equal entries.
    if (XMLListObject* other = XMLListObject::fromAtom(value)) {
        if (other->length() != length()) return false;
        for (uint32_t i = 0; i < length(); ++i) {
            // The same node on both sides is equal without wrapping it or comparing its content.
            if (nodeAt(i) == other->nodeAt(i)) continue;
            // equals answers an atom, not a bool, so it has to be compared with kTrueAtom.
            if (vm.equals(entryAt(i)->toAtom(), other->entryAt(i)->toAtom()) != kTrueAtom) return false;
        }
        return true;
    }
    // 3. Any other value against the only entry.
    return length() == 1 && vm.equals(entryAt(0)->toAtom(), value) == kTrueAtom;
}

// ---- [[Get]], [[Put]], [[Delete]], [[HasProperty]], [[Descendants]] ---------------------------------------

Atom XMLListObject::getProperty(const Multiname& name) {
    if (uint32_t index = 0; XMLObject::isIndexName(name, index)) return getUintProperty(index);
    // The result starts with this list and the name as its target. If nothing matches it keeps
    // them, and resolveValue can later use them to create the element.
    XMLListObject* list = xmlListClassOf(this).make(this, &name);
    for (uint32_t i = 0; i < length(); ++i) {
        if (!nodeAt(i)->isElement()) continue;
        XMLListObject* found = XMLListObject::fromAtom(entryAt(i)->getProperty(name));
        // Appending a list also hands over its target, so with matches in several entries the
        // result ends with the target of the last one. Empty results are left out, since they
        // would replace the target too.
        if (found != nullptr && found->length() > 0) list->append(found->toAtom());
    }
    return list->toAtom();
}

void XMLListObject::putProperty(const Multiname& name, Atom value) {
    if (uint32_t index = 0; XMLObject::isIndexName(name, index)) {
        putIndex(index, value);
        return;
    }
    // 1. Only lists of at most one entry take names.
    if (length() > 1) xmlClassOf(this).scriptToplevel().throwTypeError(ErrorId::XmlAssignmentOneItemLists);
    // 2. An empty list first resolves to the XML it stands for.
    if (length() == 0) {
        // Resolving may create elements in the tree. Only a result of exactly one entry is
        // accepted from a list.
        const Atom resolved = resolveValue();
        if (isNullOrUndefinedAtom(resolved)) return;
        if (XMLListObject* list = XMLListObject::fromAtom(resolved); list != nullptr && list->length() != 1) return;
        // The resolved entry is added to this list itself, so the list is no longer empty after
        // the assignment.
        append(resolved);
        if (length() == 0) return;
    }
    // 3. The only entry takes the assignment.
    entryAt(0)->putProperty(name, value);
}

// Assigns one entry in up to two stages. An index past the end first gets a blank node of the
// fitting kind, linked into the parent if there is one; then the value is put in as if that entry
// had been there all along. Several cases return early and leave the assignment without effect,
// for example when the target resolves to null or the would-be parent is not an element.
void XMLListObject::putIndex(uint32_t index, Atom value) {
    XMLClass& xmlClass = xmlClassOf(this);
    VmCore& vm = *core();
    XMLContext context = xmlClass.context();
    // 1. r: the target XML, or what a target list resolves to.
    fixTarget();
    // Without a target object r stays null, and a new entry is then made without a parent.
    Atom r = kNullObjectAtom;
    if (ScriptObject* target = targetObject_; target != nullptr) {
        if (XMLObject::fromAtom(target->toAtom()) != nullptr) {
            r = target->toAtom();
        } else if (XMLListObject* list = XMLListObject::fromAtom(target->toAtom())) {
            r = list->resolveValue();
        } else {
            return;
        }
        if (isNullOrUndefinedAtom(r)) return;
    }
    // 2. Past the end: a new entry at the end.
    if (index >= length()) {
        // The index is pulled back to the first free position, so that it names the node appended
        // below: with length 2, index 7 becomes 2.
        index = length();
        XMLNode* parent = nullptr;
        if (!isNullOrUndefinedAtom(r)) {
            if (XMLListObject* list = XMLListObject::fromAtom(r)) {
                if (list->length() != 1) return;
                parent = list->nodeAt(0);
            } else {
                parent = XMLObject::fromAtom(r)->node();
            }
            if (!parent->isElement()) return;
        }
        Multiname property;
        const bool hasProperty = targetProperty(property);
        XMLNode* made = nullptr;
        if (hasProperty && property.isAttribute()) {
            if (parent == nullptr) return;
            XMLObject* owner = xmlClass.wrap(parent);
            // An attribute that the element already has is not added again; the assignment ends
            // here and changes nothing.
            if (owner->hasProperty(property)) return;
            // This node goes only into the list. Step 4 then assigns through the element and swaps
            // in the attribute the element really holds.
            made = XMLLeafNode::create(vm.gc(), XMLNodeKind::kAttribute, parent, vm.constant(CoreString::kEmpty));
            made->setQName(vm, property.name(), property.singleNamespace() != nullptr ? property.singleNamespace()
                                                                                     : xmlClass.publicNamespace());
            xmlClass.notify(parent, CoreString::kAttributeAdded,
                            property.name() != nullptr ? stringAtom(property.name()) : kUndefinedAtom, kUndefinedAtom);
        } else {
            XMLObject* valueXml = XMLObject::fromAtom(value);
            // Text is made when no name is known to give an element, or when the value is itself
            // an attribute or text node.
            const bool text = !hasProperty || property.name() == nullptr ||
                              (valueXml != nullptr && kindIn(valueXml->node()->kind(), XMLKindMask::kAttributeOrText));
            if (text) {
                made = XMLLeafNode::create(vm.gc(), XMLNodeKind::kText, parent, vm.constant(CoreString::kEmpty));
            } else {
                made = XMLElementNode::create(vm.gc(), parent);
                Namespace* ns = property.singleNamespace();
                // A name with a namespace set takes the first namespace of the set, and the public
                // namespace if that gives none.
                if (ns == nullptr && property.namespaceCount() > 0) ns = property.getNamespace(0);
                made->setQName(vm, property.name(), ns != nullptr ? ns : xmlClass.publicNamespace());
            }
            if (parent != nullptr) {
                // Right after the list's last entry among the parent's children, else at the end.
                uint32_t at = parent->numChildren();
                if (length() > 0) {
                    const XMLNode* last = nodeAt(length() - 1);
                    for (uint32_t j = 0; j < parent->numChildren(); ++j) {
                        if (parent->childAt(j) == last) at = j + 1;
                    }
                }
                // An element can hold a single child directly, so it is switched to its list form
                // before the insertion.
                parent->childrenToList();
                parent->insertChildAt(at, made);
                made->setParent(parent);
            }
            // The value's own name wins over the target's: assigning an element bar past the end
            // of a list of foo elements names the new node bar. A list value offers the name of
            // its target property instead.
            if (valueXml != nullptr && valueXml->node()->localName() != nullptr) {
                made->setQName(vm, valueXml->node()->localName(), valueXml->node()->nameNamespace(xmlClass.publicNamespace()));
            } else if (XMLListObject* valueList = XMLListObject::fromAtom(value)) {
                Multiname valueProperty;
                if (valueList->targetProperty(valueProperty) && valueProperty.name() != nullptr) {
                    made->setQName(vm, valueProperty.name(), valueProperty.singleNamespace() != nullptr
                                                                 ? valueProperty.singleNamespace()
                                                                 : xmlClass.publicNamespace());
                }
            }
        }
        // appendNode leaves the target and appended_ alone, whereas append would mark the target
        // for recalculation.
        appendNode(made);
    }

    // 3. The value: attribute and text values and non-XML values become text.
    Atom v = value;
    if (XMLListObject* list = XMLListObject::fromAtom(v)) {
        // A list of one attribute or text node is turned into a string here, so it takes the text
        // path of steps 6 and 7 rather than being spliced in as nodes.
        if (list->length() == 1 && kindIn(list->nodeAt(0)->kind(), XMLKindMask::kAttributeOrText)) {
            v = stringAtom(list->toString());
        }
    } else if (XMLObject* xml = XMLObject::fromAtom(v)) {
        if (kindIn(xml->node()->kind(), XMLKindMask::kAttributeOrText)) v = stringAtom(xml->toString());
    } else {
        v = stringAtom(vm.atomToString(v));
    }

    // Not null: either index was within the list, or step 2 appended a node at exactly this
    // position.
    XMLNode* entry = nodeAt(index);
    // 4. An attribute entry: the assignment goes to its element under its name.
    if (entry->kind() == XMLNodeKind::kAttribute) {
        XMLNode* parent = entry->parent();
        if (parent == nullptr) return;
        Multiname attributeName;
        (void)entry->getQName(xmlClass.publicNamespace(), attributeName);
        XMLObject* owner = xmlClass.wrap(parent);
        owner->putProperty(attributeName, v);
        XMLListObject* now = XMLListObject::fromAtom(owner->getProperty(attributeName));
        // The assignment may have put another node under this name, so the entry is fetched again
        // from the element.
        if (now != nullptr && now->length() > 0) setNodeAt(index, now->nodeAt(0));
        return;
    }
    // 5. A list replaces the entry by its nodes, in the parent as in this list.
    if (XMLListObject* list = XMLListObject::fromAtom(v)) {
        // Copied before anything changes, because the value may be this very list, from which an
        // entry is removed below.
        const std::vector<XMLNode*> nodes = list->nodes();
        XMLNode* parent = entry->parent();
        if (parent != nullptr) {
            const int32_t at = entry->childIndex();
            // A negative index means the entry is not among its parent's children; then only this
            // list is changed.
            if (at >= 0) {
                (void)parent->replace(context, static_cast<uint32_t>(at), XMLChildValue::ofNodes(nodes), nullptr);
            }
        }
        // Putting x and y at index 1 of a, b, c gives a, x, y, c. An empty value list just removes
        // the entry.
        removeAt(index);
        for (uint32_t j = 0; j < nodes.size(); ++j) insertNode(index + j, nodes[j]);
        if (parent != nullptr && parent->hasNotificationInChain()) {
            for (uint32_t j = 0; j < nodes.size(); ++j) {
                // Only nodes that now belong to the parent are reported. The first counts as a
                // change of the replaced entry, the others as additions.
                if (nodes[j]->parent() != parent) continue;
                if (j == 0) {
                    xmlClass.notifyNode(parent, CoreString::kNodeChanged, nodes[j], nodes[j] != entry ? entry : nullptr);
                } else {
                    xmlClass.notifyNode(parent, CoreString::kNodeAdded, nodes[j], nullptr);
                }
            }
        }
        return;
    }
    // 6. Text into an element: its content becomes the text.
    if (isStringAtom(v) && entry->isElement()) {
        Multiname any;
        // The element keeps its identity and only its content changes, so the list entry needs no
        // update.
        xmlClass.wrap(entry)->putProperty(any, v);
        return;
    }
    // 7. Anything else takes the entry's place.
    XMLNode* placed = nullptr;
    if (XMLNode* parent = entry->parent(); parent != nullptr) {
        const int32_t at = entry->childIndex();
        if (at >= 0) {
            // At this point v is either an XML value or a string, since step 3 converted the rest
            // and step 5 took the lists. A null xml therefore means text.
            XMLObject* xml = XMLObject::fromAtom(v);
            (void)parent->replace(context, static_cast<uint32_t>(at),
                                  xml != nullptr ? XMLChildValue::ofNode(xml->node()) : XMLChildValue::ofText(atomString(v)),
                                  nullptr);
            // Read back from the parent, because for text the node is made during the replacement
            // and is not known here.
            placed = parent->childAt(static_cast<uint32_t>(at));
            xmlClass.notifyNode(parent, CoreString::kNodeAdded, placed, nullptr);
        }
    }
    // The entry had no parent, or was not among its children, so the value becomes a node of its
    // own and only the list changes.
    if (placed == nullptr) placed = xmlClass.toXML(v)->node();
    setNodeAt(index, placed);
}

void XMLListObject::deleteProperty(const Multiname& name) {
    if (uint32_t index = 0; XMLObject::isIndexName(name, index)) {
        deleteIndex(index);
        return;
    }
    // The entries stay in the list; what is deleted are the matching properties inside each
    // element.
    for (uint32_t i = 0; i < length(); ++i) {
        if (nodeAt(i)->isElement()) entryAt(i)->deleteProperty(name);
    }
}

// Removes the entry from its parent as well as from this list. Past the end nothing happens.
void XMLListObject::deleteIndex(uint32_t index) {
    if (index >= length()) return;
    XMLNode* entry = nodeAt(index);
    if (XMLNode* parent = entry->parent(); parent != nullptr) {
        XMLClass& xmlClass = xmlClassOf(this);
        if (entry->kind() == XMLNodeKind::kAttribute) {
            Multiname attributeName;
            (void)entry->getQName(xmlClass.publicNamespace(), attributeName);
            // Attributes are not children and have no child index, so they are deleted by name
            // through the owning element.
            xmlClass.wrap(parent)->deleteProperty(attributeName);
        } else if (const int32_t at = entry->childIndex(); at >= 0) {
            parent->deleteByIndex(static_cast<uint32_t>(at));
            // The removal is reported for elements only; text, comments and other children go
            // without a notification.
            if (entry->isElement()) xmlClass.notifyNode(parent, CoreString::kNodeRemoved, entry, nullptr);
        }
    }
    removeAt(index);
}

bool XMLListObject::hasProperty(const Multiname& name) {
    if (uint32_t index = 0; XMLObject::isIndexName(name, index)) return index < length();
    for (uint32_t i = 0; i < length(); ++i) {
        if (nodeAt(i)->isElement() && entryAt(i)->hasProperty(name)) return true;
    }
    return false;
}

XMLListObject* XMLListObject::descendants(const Multiname& name) {
    // The result has no target, so if it stays empty, resolveValue answers null for it instead of
    // creating an element.
    XMLListObject* list = xmlListClassOf(this).make(nullptr, nullptr);
    XMLClass& xmlClass = xmlClassOf(this);
    XMLContext context = xmlClass.context();
    for (uint32_t i = 0; i < length(); ++i) {
        XMLNode* node = nodeAt(i);
        if (node->isElement()) XMLObject::collectDescendants(context, node, name, xmlClass.publicNamespace(), list);
    }
    return list;
}

// ---- The object protocol ----------------------------------------------------------------------------------

Atom XMLListObject::getDescendants(const Multiname* name) {
    Multiname converted;
    xmlClassOf(this).coerceName(name, converted);
    return descendants(converted)->toAtom();
}

Atom XMLListObject::callProperty(const Multiname* name, int32_t argc, Atom* argv) {
    // 1. The prototype chain.
    Atom function = XMLClass::prototypeProperty(delegate(), name);
    // 2. A child list; an empty one on a list of one calls the method on that entry.
    if (isUndefinedAtom(function)) {
        Multiname converted;
        xmlClassOf(this).coerceName(name, converted);
        function = getProperty(converted);
        XMLListObject* list = XMLListObject::fromAtom(function);
        // This lets a list of one act like its entry. The original name is passed on, so the entry
        // does its own lookup.
        if (list != nullptr && list->length() == 0 && length() == 1) return entryAt(0)->callProperty(name, argc, argv);
    }
    if (!isObjectAtom(function)) {
        xmlClassOf(this).scriptToplevel().throwTypeError(ErrorId::CallOfNonFunction, core()->constant(CoreString::kValue));
    }
    // The receiver is set to this list whether the function came from the prototype or from a
    // child.
    argv[0] = toAtom();
    return atomObject(function)->call(argc, argv);
}

Atom XMLListObject::getUintProperty(uint32_t index) {
    return index < length() ? entryAt(index)->toAtom() : kUndefinedAtom;
}

void XMLListObject::setUintProperty(uint32_t index, Atom value) { putIndex(index, value); }

bool XMLListObject::delUintProperty(uint32_t index) {
    // The answer is true even when index is past the end and nothing was deleted.
    deleteIndex(index);
    return true;
}

bool XMLListObject::hasUintProperty(uint32_t index) { return index < length(); }

String* XMLListObject::toString() {
    XMLContext context = xmlClassOf(this).context();
    const std::vector<XMLNode*> list = nodes();
    return XMLSerializer::listToString(context, list);
}

String* XMLListObject::toXMLString() {
    XMLContext context = xmlClassOf(this).context();
    const std::vector<XMLNode*> list = nodes();
    return XMLSerializer::listToXMLString(context, list);
}

Atom XMLListObject::nextName(int32_t index) {
    // Enumeration positions start at 1 while entries start at 0: position 1 has the name "0".
    // Position 0 and positions past the length give a null string.
    if (index < 1 || static_cast<uint32_t>(index) > length()) return kNullStringAtom;
    return stringAtom(core()->internInt(index - 1));
}

Atom XMLListObject::nextValue(int32_t index) {
    if (index < 1 || static_cast<uint32_t>(index) > length()) return kUndefinedAtom;
    return entryAt(static_cast<uint32_t>(index - 1))->toAtom();
}

int32_t XMLListObject::nextNameIndex(int32_t index) {
    // Steps through the positions and ends with 0: for a list of two, 0 gives 1, 1 gives 2 and 2
    // gives 0.
    return index >= 0 && static_cast<uint32_t>(index) < length() ? index + 1 : 0;
}

bool XMLListObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The list's own references are traced at cursor 0 only. Every call passes its cursor on to
    // ScriptObject, whose answer is returned.
    if (cursor == 0) {
        entries_.trace(gc);
        targetObject_.trace(gc);
        targetName_.trace(gc);
        targetNamespaces_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
