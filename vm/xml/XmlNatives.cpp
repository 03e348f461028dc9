// The natives of XML: the settings, and the methods of an XML value.
#include <vector>

#include "builtin_glue.h"
#include "vm/builtins/NamespaceClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/StackCheck.h"
#include "vm/core/Multiname.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/QNameClass.h"
#include "vm/xml/QNameObject.h"
#include "vm/xml/XMLChildValue.h"
#include "vm/xml/XMLClass.h"
#include "vm/xml/XMLElementNode.h"
#include "vm/xml/XMLListClass.h"
#include "vm/xml/XMLListObject.h"
#include "vm/xml/XMLNamespaces.h"
#include "vm/xml/XMLObject.h"
#include "vm/xml/XMLSerializer.h"

namespace vexcore {

namespace {

// Compatibility switch 20 (in the record's second byte): an inserted node leaves its former parent.
constexpr uint8_t kDetachOnInsert = 1u << 4;

// The cast is not checked at run time, so this is only for natives whose closure is the XML class
// itself. The settings accessors are its users.
XMLClass& xmlClass(ClassClosure* cls) { return *static_cast<XMLClass*>(cls); }

// The list the node methods return: targeted at self, without a target property.
XMLListObject* newList(XMLObject* self) { return xmlListClassOf(self).make(self, nullptr); }

// A value about to be inserted: a node that must leave its parent first does so.
Atom prepareChildValue(XMLObject* self, XMLContext& context, Atom value) {
    (void)self;
    // The test covers a single XML value; a list or any other value comes back unchanged. Callers
    // run this before they work out a position, because removing the node from the same parent
    // shifts the children behind it.
    if ((context.compatibility.flags2 & kDetachOnInsert) != 0) {
        if (XMLObject* xml = XMLObject::fromAtom(value); xml != nullptr && xml->node()->parent() != nullptr) {
            XMLNode* node = xml->node();
            // The sign is tested before the cast, which would turn -1 into 4294967295.
            if (const int32_t at = node->childIndex(); at >= 0) node->parent()->deleteByIndex(static_cast<uint32_t>(at));
        }
    }
    return value;
}

// What insert and replace put for a value; storage holds a list's nodes while the value is used.
XMLChildValue childValueOf(VmCore& vm, Atom value, std::vector<XMLNode*>& storage) {
    if (XMLObject* xml = XMLObject::fromAtom(value)) return XMLChildValue::ofNode(xml->node());
    if (XMLListObject* list = XMLListObject::fromAtom(value)) {
        // The assignment copies the list's nodes into the caller's vector. The vector therefore
        // has to be declared outside the expression that uses the value, as insertAt and replace
        // do.
        storage = list->nodes();
        return XMLChildValue::ofNodes(storage);
    }
    return XMLChildValue::ofText(vm.atomToString(value));
}

// A namespace from any value: a Namespace as it is, anything else made into one.
Namespace* namespaceOf(VmCore& vm, Atom value) {
    if (isNamespaceAtom(value)) return atomNamespace(value);
    return NamespaceClass::newNamespace(vm, value);
}

// The index is taken as given. Callers pass 0, the child count, or a position at or just after a
// child they found, so it lies between 0 and the number of children.
Atom insertAt(MethodEnv* env, XMLObject* self, uint32_t index, Atom value) {
    XMLClass& xml = xmlClassOf(self);
    XMLContext context = xml.context();
    std::vector<XMLNode*> storage;
    (void)env;
    self->node()->insert(context, index, childValueOf(*self->core(), value, storage));
    // The notification follows the insertion, so a listener finds the node already in the tree.
    // Nothing was displaced, hence the null as former value.
    xml.notify(self->node(), CoreString::kNodeAdded, value, kNullObjectAtom);
    return self->toAtom();
}

// insertChildAfter and insertChildBefore: the index relative to child1, or -1 when there is none.
Atom insertRelative(MethodEnv* env, XMLObject* self, Atom child1, Atom child2, bool after) {
    XMLNode* x = self->node();
    // Undefined tells the caller that nothing was inserted; a successful insertion answers self
    // instead.
    if (!x->isElement()) return kUndefinedAtom;
    XMLContext context = xmlClassOf(self).context();
    // The value leaves its old place before the anchor is searched, so the index found is valid
    // for the shortened child list. With detaching on and children A, B, C, inserting A after C
    // first leaves B, C; C is then at 1 and A goes in at 2, giving B, C, A.
    const Atom value = prepareChildValue(self, context, child2);
    // Without an anchor, "after" means before all children and "before" means behind them all. The
    // count is read here, after a possible removal, so it is the current end.
    if (isNullOrUndefinedAtom(child1)) return insertAt(env, self, after ? 0 : x->numChildren(), value);
    XMLNode* anchor = nullptr;
    if (XMLObject* xml = XMLObject::fromAtom(child1)) {
        // An anchor is an XML value or a list of exactly one node. Text, an empty list or a longer
        // list leaves it null, and nothing is inserted.
        anchor = xml->node();
    } else if (XMLListObject* list = XMLListObject::fromAtom(child1); list != nullptr && list->length() == 1) {
        anchor = list->nodeAt(0);
    }
    if (anchor == nullptr) return kUndefinedAtom;
    for (uint32_t i = 0; i < x->numChildren(); ++i) {
        // Nodes are compared by identity, so a child that merely looks like the anchor does not
        // count. An anchor at 1 gives index 2 for "after" and 1 for "before".
        if (x->childAt(i) == anchor) return insertAt(env, self, after ? i + 1 : i, value);
    }
    return kUndefinedAtom;
}

// The child nodes of one of the kinds in mask.
Atom childrenOfKinds(XMLObject* self, int32_t mask) {
    // The mask combines node kinds as bits, so one pass can gather several kinds, and the result
    // keeps document order. If nothing fits, the list is empty, not null.
    XMLListObject* list = newList(self);
    XMLNode* x = self->node();
    for (uint32_t i = 0; i < x->numChildren(); ++i) {
        XMLNode* child = x->childAt(i);
        if (child != nullptr && kindIn(child->kind(), mask)) list->appendNode(child);
    }
    return list->toAtom();
}

}  // namespace

// ---- Settings ---------------------------------------------------------------------------------------------

bool XML_static_get_ignoreComments(MethodEnv*, ClassClosure* cls) { return xmlClass(cls).settings().ignoreComments; }
// The settings belong to the class object and not to one XML value, so a change made here is seen
// by every later reader of that class's settings. The other setters work the same way.
void XML_static_set_ignoreComments(MethodEnv*, ClassClosure* cls, bool value) {
    xmlClass(cls).settings().ignoreComments = value;
}
bool XML_static_get_ignoreProcessingInstructions(MethodEnv*, ClassClosure* cls) {
    return xmlClass(cls).settings().ignoreProcessingInstructions;
}
void XML_static_set_ignoreProcessingInstructions(MethodEnv*, ClassClosure* cls, bool value) {
    xmlClass(cls).settings().ignoreProcessingInstructions = value;
}
bool XML_static_get_ignoreWhitespace(MethodEnv*, ClassClosure* cls) { return xmlClass(cls).settings().ignoreWhitespace; }
void XML_static_set_ignoreWhitespace(MethodEnv*, ClassClosure* cls, bool value) {
    xmlClass(cls).settings().ignoreWhitespace = value;
}
bool XML_static_get_prettyPrinting(MethodEnv*, ClassClosure* cls) { return xmlClass(cls).settings().prettyPrinting; }
void XML_static_set_prettyPrinting(MethodEnv*, ClassClosure* cls, bool value) {
    xmlClass(cls).settings().prettyPrinting = value;
}
int32_t XML_static_get_prettyIndent(MethodEnv*, ClassClosure* cls) { return xmlClass(cls).settings().prettyIndent; }
// The number is stored as it comes, negative values included.
void XML_static_set_prettyIndent(MethodEnv*, ClassClosure* cls, int32_t value) {
    xmlClass(cls).settings().prettyIndent = value;
}

// ---- Notification -----------------------------------------------------------------------------------------

Atom XML_setNotification(MethodEnv* env, XMLObject* self, Atom f) {
    // Null and undefined both mean "no listener" and pass. The object test stands before
    // atomObject, which may only be applied to an object atom.
    if (!isNullOrUndefinedAtom(f) && !(isObjectAtom(f) && env->core()->requireObjectModel().isFunction(atomObject(f)))) {
        env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, "f");
    }
    // Undefined is turned into null first, so the node stores a single form of "no listener".
    self->node()->setNotification(isNullOrUndefinedAtom(f) ? kNullObjectAtom : f, self->publicNamespace());
    return kUndefinedAtom;
}

Atom XML_notification(MethodEnv*, XMLObject* self) { return self->node()->notification(); }

// ---- Children and attributes --------------------------------------------------------------------------------

Atom XML_LS3_appendChild(MethodEnv*, XMLObject* self, Atom child) {
    XMLContext context = xmlClassOf(self).context();
    const Atom value = prepareChildValue(self, context, child);
    // A node may not become its own descendant; refused before anything changes.
    if (XMLObject* xml = XMLObject::fromAtom(value); xml != nullptr && self->node()->isSelfOrDescendantOf(xml->node())) {
        context.throwTypeError(ErrorId::XmlIllegalCyclicalLoop);
    }
    // The value goes after the last child, through the list of all children.
    Multiname any;
    // A default-constructed name stands for all children. The list is fetched after
    // prepareChildValue, so its length no longer counts a node that has just left this parent.
    XMLListObject* children = XMLListObject::fromAtom(self->getProperty(any));
    // The index one past the last entry makes the assignment an append: with three children,
    // entries 0 to 2 exist and the value goes to 3.
    children->putIndex(children->length(), value);
    return self->toAtom();
}

Atom XML_LS3_prependChild(MethodEnv* env, XMLObject* self, Atom value) {
    XMLContext context = xmlClassOf(self).context();
    // Position 0 stays right whatever prepareChildValue removes, so the order of the two steps
    // does not affect the index here.
    return insertAt(env, self, 0, prepareChildValue(self, context, value));
}

Atom XML_LS3_insertChildAfter(MethodEnv* env, XMLObject* self, Atom child1, Atom child2) {
    return insertRelative(env, self, child1, child2, true);
}

Atom XML_LS3_insertChildBefore(MethodEnv* env, XMLObject* self, Atom child1, Atom child2) {
    return insertRelative(env, self, child1, child2, false);
}

Atom XML_LS3_attribute(MethodEnv*, XMLObject* self, Atom name) {
    Multiname converted;
    // The conversion yields an attribute name, so the ordinary property lookup searches attributes
    // and not children.
    xmlClassOf(self).toAttributeName(name, converted);
    return self->getProperty(converted);
}

Atom XML_LS3_attributes(MethodEnv*, XMLObject* self) {
    Multiname any;
    // The name itself stays unset; with the attribute flag it stands for all attributes, as the
    // plain one in children stands for all child nodes.
    any.setAttribute(true);
    return self->getProperty(any);
}

Atom XML_LS3_child(MethodEnv* env, XMLObject* self, Atom name) {
    // An index: the child at it, in a list without target.
    uint32_t index = 0;
    // The index test works on the text of the argument, so the number 2 and the string "2" are
    // treated alike. It may come before the name lookup because an XML name cannot begin with a
    // digit. Null and undefined skip it and are left to the name conversion.
    if (!isNullOrUndefinedAtom(name) && env->core()->atomToString(name)->parseIndex(index)) {
        XMLListObject* list = xmlListClassOf(self).make(nullptr, nullptr);
        // An index without a child gives an empty list, so callers get a list in either case.
        if (XMLNode* child = self->node()->childAt(index); child != nullptr) list->appendNode(child);
        return list->toAtom();
    }
    Multiname converted;
    xmlClassOf(self).toXMLName(name, converted);
    return self->getProperty(converted);
}

Atom XML_LS3_childIndex(MethodEnv*, XMLObject* self) { return VmCore::intToAtom(self->node()->childIndex()); }

Atom XML_LS3_children(MethodEnv*, XMLObject* self) {
    Multiname any;
    return self->getProperty(any);
}

Atom XML_LS3_comments(MethodEnv*, XMLObject* self) {
    return childrenOfKinds(self, static_cast<int32_t>(XMLNodeKind::kComment));
}

Atom XML_LS3_text(MethodEnv*, XMLObject* self) { return childrenOfKinds(self, XMLKindMask::kTextLike); }

Atom XML_LS3_elements(MethodEnv*, XMLObject* self, Atom name) {
    Multiname converted;
    xmlClassOf(self).toXMLName(name, converted);
    XMLListObject* list = newList(self);
    XMLNode* x = self->node();
    for (uint32_t i = 0; i < x->numChildren(); ++i) {
        XMLNode* child = x->childAt(i);
        // The element test comes first because instructions carry names too and could otherwise
        // match.
        if (child != nullptr && child->isElement() && XMLObject::matches(converted, child, self->publicNamespace())) {
            list->appendNode(child);
        }
    }
    return list->toAtom();
}

Atom XML_LS3_processingInstructions(MethodEnv*, XMLObject* self, Atom name) {
    Multiname converted;
    xmlClassOf(self).toXMLName(name, converted);
    XMLListObject* list = newList(self);
    // An attribute name cannot denote an instruction, so the answer is the empty list without a
    // search.
    if (converted.isAttribute()) return list->toAtom();
    XMLNode* x = self->node();
    for (uint32_t i = 0; i < x->numChildren(); ++i) {
        XMLNode* child = x->childAt(i);
        if (child == nullptr || child->kind() != XMLNodeKind::kProcessingInstruction) continue;
        // A name without a local part means any instruction and is accepted without asking
        // matches.
        if (converted.name() == nullptr || XMLObject::matches(converted, child, self->publicNamespace())) {
            list->appendNode(child);
        }
    }
    return list->toAtom();
}

Atom XML_LS3_descendants(MethodEnv*, XMLObject* self, Atom name) {
    Multiname converted;
    xmlClassOf(self).toXMLName(name, converted);
    return self->descendants(converted)->toAtom();
}

Atom XML_LS3_parent(MethodEnv*, XMLObject* self) {
    XMLNode* parent = self->node()->parent();
    // A node at the top answers undefined, not null.
    return parent != nullptr ? xmlClassOf(self).wrap(parent)->toAtom() : kUndefinedAtom;
}

Atom XML_LS3_setChildren(MethodEnv*, XMLObject* self, Atom value) {
    Multiname any;
    // This assigns to the same all-children name that children reads.
    self->putProperty(any, value);
    return self->toAtom();
}

Atom XML_LS3_replace(MethodEnv* env, XMLObject* self, Atom name, Atom value) {
    XMLNode* x = self->node();
    if (!x->isElement()) return self->toAtom();
    XMLClass& xml = xmlClassOf(self);
    XMLContext context = xml.context();
    VmCore& vm = *env->core();
    // 1. The value: XML values are copied, anything else is text.
    Atom prepared = kUndefinedAtom;
    // A node has one parent, so a copy goes into the tree and the value's own tree keeps its node.
    // The copy is also what the notification reports, not the caller's value.
    if (XMLObject* node = XMLObject::fromAtom(value)) {
        prepared = xml.wrap(node->node()->deepCopy(context))->toAtom();
    } else if (XMLListObject* list = XMLListObject::fromAtom(value)) {
        prepared = list->copy()->toAtom();
    } else {
        // The text is made once here, so insertion and notification work with the same string.
        prepared = stringAtom(vm.atomToString(value));
    }
    std::vector<XMLNode*> storage;
    // 2. An index replaces that child.
    uint32_t index = 0;
    if (!isNullOrUndefinedAtom(name) && vm.atomToString(name)->parseIndex(index)) {
        // The answer of replace decides the kind of event: a former child means "changed" and is
        // reported as the old value, null means that nothing stood at the index and the value
        // counts as added.
        XMLNode* replaced = x->replace(context, index, childValueOf(vm, prepared, storage), nullptr);
        xml.notify(x, replaced != nullptr ? CoreString::kNodeChanged : CoreString::kNodeAdded, prepared,
                   replaced != nullptr ? xml.wrap(replaced)->toAtom() : kNullObjectAtom);
        return self->toAtom();
    }
    // 3. A name: the first matching child remains and takes the value; later matches go.
    auto* qnameClass = static_cast<QNameClass*>(env->toplevel()->builtinClass(BuiltinClassId::QName));
    Multiname converted;
    qnameClass->fromName(name, false)->toMultiname(converted);
    // The type is wider than an index, so -1 cannot collide with any child position.
    int64_t match = -1;
    // The walk goes from the last child to the first, so a deletion only moves children already
    // visited. For a, b, a, a and the name a: 3 is noted, at 2 child 3 is deleted, at 0 child 2 is
    // deleted, and child 0 remains to take the value, giving value, b. With no children the body
    // does not run.
    for (uint32_t k = x->numChildren(); k-- > 0;) {
        XMLNode* child = x->childAt(k);
        if (child == nullptr || !XMLObject::matches(converted, child, self->publicNamespace())) continue;
        if (match >= 0) {
            // The node is fetched before the deletion because its index no longer leads to it
            // afterwards, and the notification needs it.
            XMLNode* removed = x->childAt(static_cast<uint32_t>(match));
            x->deleteByIndex(static_cast<uint32_t>(match));
            if (removed->isElement()) xml.notifyNode(x, CoreString::kNodeRemoved, removed, nullptr);
        }
        match = k;
    }
    // Without a matching child nothing is added and no listener is called.
    if (match < 0) return self->toAtom();
    // The index still holds, since each deletion was at a higher position.
    XMLNode* replaced = x->replace(context, static_cast<uint32_t>(match), childValueOf(vm, prepared, storage), nullptr);
    xml.notify(x, replaced != nullptr ? CoreString::kNodeChanged : CoreString::kNodeAdded, prepared,
               replaced != nullptr ? xml.wrap(replaced)->toAtom() : kNullObjectAtom);
    return self->toAtom();
}

// ---- Content tests and copies -------------------------------------------------------------------------------

Atom XML_LS3_contains(MethodEnv*, XMLObject* self, Atom value) {
    if (XMLObject* other = XMLObject::fromAtom(value)) {
        // The same object is answered at once; otherwise the two nodes are compared with each
        // other. The children of self are not searched for the value, and a value that is not XML,
        // a list included, gives false.
        if (other == self) return kTrueAtom;
        XMLContext context = xmlClassOf(self).context();
        return atomFromBool(self->node()->equals(context, other->node()));
    }
    return kFalseAtom;
}

Atom XML_LS3_copy(MethodEnv*, XMLObject* self) {
    XMLClass& xml = xmlClassOf(self);
    XMLContext context = xml.context();
    return xml.wrap(self->node()->deepCopy(context))->toAtom();
}

bool XML_LS3_hasOwnProperty(MethodEnv*, XMLObject* self, Atom name) { return self->hasAtomProperty(name); }

Atom XML_LS3_hasComplexContent(MethodEnv*, XMLObject* self) { return atomFromBool(self->node()->hasComplexContent()); }

Atom XML_LS3_hasSimpleContent(MethodEnv*, XMLObject* self) { return atomFromBool(self->node()->hasSimpleContent()); }

bool XML_LS3_propertyIsEnumerable(MethodEnv* env, XMLObject*, Atom p) {
    // An XML value acts as a list of one entry, so "0" is its one enumerable property. The
    // comparison is on text, so the number 0 counts as well.
    return env->core()->atomToString(p)->equals(env->core()->constant(CoreString::kZero));
}

Atom XML_LS3_nodeKind(MethodEnv* env, XMLObject* self) { return stringAtom(self->node()->nodeKindName(*env->core())); }

Atom XML_LS3_toString(MethodEnv*, XMLObject* self) { return stringAtom(self->toString()); }

Atom XML_LS3_toXMLString(MethodEnv*, XMLObject* self) { return stringAtom(self->toXMLString()); }

Atom XML_LS3_normalize(MethodEnv* env, XMLObject* self) {
    // The method calls itself once for each level of elements, so the depth of the document
    // decides the stack use and each entry checks it.
    StackCheck::check(*env->core(), env->toplevel());
    XMLClass& xml = xmlClassOf(self);
    XMLNode* x = self->node();
    // This is asked once per element, before any change, so that a tree nobody listens to is
    // spared the wrappers and calls for each removed or merged node.
    const bool notifying = x->hasNotificationInChain();
    VmCore& vm = *env->core();
    // The header does not advance i. Only a child that stays moves it on; after a deletion the
    // next child already stands at i and must be looked at.
    for (uint32_t i = 0; i < x->numChildren();) {
        XMLNode* child = x->childAt(i);
        if (child == nullptr) {
            ++i;
            continue;
        }
        // 1. Elements are normalized below.
        if (child->isElement()) {
            (void)XML_LS3_normalize(env, xml.wrap(child));
            ++i;
            continue;
        }
        // Comments and instructions stay and separate the text around them: "a", a comment and "b"
        // remain three nodes.
        if (!kindIn(child->kind(), XMLKindMask::kTextLike)) {
            ++i;
            continue;
        }
        // 2. Text absorbs the text that follows it.
        String* old = child->value();
        String* merged = old;
        // The run is joined before the blank test below, so blank text between or behind other
        // text is kept as part of it. From "a", " ", "b" comes the single text "a b", while a " "
        // standing alone between two elements is dropped.
        while (i + 1 < x->numChildren() && x->childAt(i + 1) != nullptr &&
               kindIn(x->childAt(i + 1)->kind(), XMLKindMask::kTextLike)) {
            // The node is held here because after the deletion position i + 1 belongs to the
            // following child, which the loop condition then tests.
            XMLNode* next = x->childAt(i + 1);
            merged = vm.concatStrings(merged, next->value());
            x->deleteByIndex(i + 1);
            if (notifying) xml.notifyNode(x, CoreString::kNodeRemoved, next, nullptr);
        }
        // 3. Empty or blank text goes.
        if (merged->isWhitespace()) {
            // There is no step forward after this: the child behind the removed text now has index
            // i.
            x->deleteByIndex(i);
            if (notifying) xml.notifyNode(x, CoreString::kNodeRemoved, child, nullptr);
            continue;
        }
        // Comparing pointers is enough, since only the concatenation above can give another
        // string. Text that absorbed nothing is neither written nor reported.
        if (merged != old) {
            child->setValue(merged);
            if (notifying) {
                xml.notify(child, CoreString::kTextSet, stringAtom(merged),
                           old != nullptr ? stringAtom(old) : kUndefinedAtom);
            }
        }
        ++i;
    }
    return self->toAtom();
}

// ---- Names ----------------------------------------------------------------------------------------------------

Atom XML_LS3_localName(MethodEnv*, XMLObject* self) {
    String* local = self->node()->localName();
    return local != nullptr ? stringAtom(local) : kNullObjectAtom;
}

Atom XML_LS3_name(MethodEnv* env, XMLObject* self) {
    XMLNode* x = self->node();
    String* local = x->localName();
    // A node without a local name, such as text, has no QName and answers null.
    if (local == nullptr) return kNullObjectAtom;
    auto* qnameClass = static_cast<QNameClass*>(env->toplevel()->builtinClass(BuiltinClassId::QName));
    // The last argument carries over whether the node is an attribute, so the QName made for one
    // is marked as an attribute name.
    return qnameClass->make(local, x->nameNamespace(self->publicNamespace()), x->kind() == XMLNodeKind::kAttribute)
        ->toAtom();
}

Atom XML_LS3_setLocalName(MethodEnv* env, XMLObject* self, Atom name) {
    XMLNode* x = self->node();
    // Text and comments have no name to set. They return before the argument is converted, so even
    // an invalid name raises no error on them.
    if (kindIn(x->kind(), XMLKindMask::kTextLike | static_cast<int32_t>(XMLNodeKind::kComment))) return kUndefinedAtom;
    VmCore& vm = *env->core();
    String* local = nullptr;
    // Only the local part of a QName is used; its namespace is ignored, because this method leaves
    // the node's namespace as it is.
    if (QNameObject* qname = QNameObject::fromAtom(name)) {
        local = qname->localNameText();
    } else {
        local = vm.internString(vm.atomToString(name));
    }
    // The check comes before any change, so a refused name leaves the node as it was.
    if (!vm.isXMLName(stringAtom(local))) env->toplevel()->throwTypeError(ErrorId::XmlInvalidName, local);
    // The old name is read before setQName overwrites it; the notification reports it.
    String* old = x->localName();
    if (old == nullptr) return kUndefinedAtom;
    // setQName sets both parts, so the node's present namespace is passed back in to keep it.
    x->setQName(vm, local, x->nameNamespace(self->publicNamespace()));
    xmlClassOf(self).notify(x, CoreString::kNameSet, stringAtom(local), stringAtom(old));
    return kUndefinedAtom;
}

Atom XML_LS3_setName(MethodEnv* env, XMLObject* self, Atom name) {
    XMLNode* x = self->node();
    if (kindIn(x->kind(), XMLKindMask::kTextLike | static_cast<int32_t>(XMLNodeKind::kComment))) return kUndefinedAtom;
    VmCore& vm = *env->core();
    XMLClass& xml = xmlClassOf(self);
    // 1. A QName of any namespace gives only its local name.
    Atom value = name;
    // Reduced to its text, such a name is resolved by fromName just like a plain string, so made
    // may still receive a namespace.
    if (QNameObject* qname = QNameObject::fromAtom(name); qname != nullptr && qname->ns() == nullptr) {
        value = stringAtom(qname->localNameText());
    }
    auto* qnameClass = static_cast<QNameClass*>(env->toplevel()->builtinClass(BuiltinClassId::QName));
    QNameObject* made = qnameClass->fromName(value, false);
    String* local = made->localNameText();
    if (!vm.isXMLName(stringAtom(local))) env->toplevel()->throwTypeError(ErrorId::XmlInvalidName, local);
    String* old = x->localName();
    if (old == nullptr) return kUndefinedAtom;
    // 2. Instructions keep no namespace; others take the QName's and declare it where it is used.
    if (x->kind() == XMLNodeKind::kProcessingInstruction) {
        x->setQName(vm, local, self->publicNamespace());
    } else {
        Namespace* ns = made->ns();
        x->setQName(vm, local, ns);
        // A name in no namespace needs no declaration, so an empty URI adds nothing.
        if (ns != nullptr && !XMLNamespaces::uriIsEmpty(ns)) {
            XMLContext context = xml.context();
            // A namespace without a prefix is declared with one made for it when written out.
            if (x->isElement()) {
                // Declarations live on elements. An element declares the namespace itself, an
                // attribute has it declared on the element that holds it, and a detached attribute
                // has no place for it and only keeps it in its name.
                x->addInScopeNamespace(context, ns);
            } else if (x->kind() == XMLNodeKind::kAttribute && x->parent() != nullptr) {
                x->parent()->addInScopeNamespace(context, ns);
            }
        }
    }
    // The listener receives the name as the caller passed it, perhaps a QName, whereas
    // setLocalName reports the local string.
    xml.notify(x, CoreString::kNameSet, name, stringAtom(old));
    return kUndefinedAtom;
}

Atom XML_LS3_setNamespace(MethodEnv* env, XMLObject* self, Atom nsValue) {
    XMLNode* x = self->node();
    if (!kindIn(x->kind(), static_cast<int32_t>(XMLNodeKind::kElement) | static_cast<int32_t>(XMLNodeKind::kAttribute))) {
        return kUndefinedAtom;
    }
    VmCore& vm = *env->core();
    Namespace* ns = namespaceOf(vm, nsValue);
    // Only the namespace changes; the local name is handed back unchanged.
    if (String* local = x->localName(); local != nullptr) x->setQName(vm, local, ns);
    XMLClass& xml = xmlClassOf(self);
    XMLContext context = xml.context();
    // As in setName, the declaration for an attribute belongs on its parent element, if it has
    // one.
    if (x->kind() == XMLNodeKind::kAttribute) {
        if (x->parent() != nullptr) x->parent()->addInScopeNamespace(context, ns);
    } else {
        x->addInScopeNamespace(context, ns);
    }
    // The former namespace is not reported; listeners get undefined in its place.
    xml.notify(x, CoreString::kNamespaceSet, ns->toAtom(), kUndefinedAtom);
    return kUndefinedAtom;
}

// ---- Namespaces -------------------------------------------------------------------------------------------------

Atom XML_LS3_addNamespace(MethodEnv* env, XMLObject* self, Atom nsValue) {
    Namespace* ns = namespaceOf(*env->core(), nsValue);
    XMLClass& xml = xmlClassOf(self);
    XMLContext context = xml.context();
    self->node()->addInScopeNamespace(context, ns);
    xml.notify(self->node(), CoreString::kNamespaceAdded, ns->toAtom(), kUndefinedAtom);
    return self->toAtom();
}

Atom XML_LS3_inScopeNamespaces(MethodEnv* env, XMLObject* self) {
    VmCore& vm = *env->core();
    RCList<Namespace> collected(vm.gc());
    self->node()->collectInScopeNamespaces(collected);
    std::vector<Atom> values;
    for (uint32_t i = 0; i < collected.length(); ++i) values.push_back(collected.get(i)->toAtom());
    // An empty scope is answered with the public namespace, so the array has at least one entry.
    if (values.empty()) values.push_back(self->publicNamespace()->toAtom());
    return env->toplevel()->newArray(values.data(), static_cast<int32_t>(values.size()))->toAtom();
}

Atom XML__namespace(MethodEnv* env, XMLObject* self, Atom prefix, bool hasPrefix) {
    VmCore& vm = *env->core();
    XMLNode* x = self->node();
    RCList<Namespace> collected(vm.gc());
    x->collectInScopeNamespaces(collected);
    // 1. By prefix: the nearest namespace declared with it.
    if (hasPrefix) {
        String* wanted = vm.internString(vm.atomToString(prefix));
        for (uint32_t i = 0; i < collected.length(); ++i) {
            const String* own = XMLNamespaces::prefixOf(collected.get(i));
            // A namespace whose prefix is not known (null) differs from one with the empty prefix
            // and matches no request, not even one for "".
            if (own != nullptr && own->equals(wanted)) return collected.get(i)->toAtom();
        }
        return kUndefinedAtom;
    }
    // 2. Without: the namespace of the node's name, as it is declared in scope.
    if (!kindIn(x->kind(), static_cast<int32_t>(XMLNodeKind::kElement) | static_cast<int32_t>(XMLNodeKind::kAttribute))) {
        return kNullObjectAtom;
    }
    const Namespace* own = x->nameNamespace(self->publicNamespace());
    // A missing namespace or URI counts as the empty URI, so "no namespace" goes through the same
    // comparison as the rest.
    String* uri = own != nullptr && own->uri() != nullptr ? own->uri() : vm.constant(CoreString::kEmpty);
    const bool attribute = x->kind() == XMLNodeKind::kAttribute;
    for (uint32_t i = 0; i < collected.length(); ++i) {
        Namespace* entry = collected.get(i);
        if (!String::equalsNullable(entry->uri(), uri)) continue;
        // In XML a default declaration does not apply to attributes. With xmlns="u" and
        // xmlns:p="u" in scope, an attribute in "u" therefore skips the first and gets the one
        // with prefix p; an element takes whichever comes first.
        if (attribute && XMLNamespaces::hasEmptyPrefix(entry) && !uri->isEmpty()) continue;
        return entry->toAtom();
    }
    XMLContext context = xmlClassOf(self).context();
    // A name can have a namespace that is declared nowhere in scope; then one is obtained for the
    // URI alone.
    return XMLNamespaces::forUri(context, uri)->toAtom();
}

Atom XML_LS3_namespaceDeclarations(MethodEnv* env, XMLObject* self) {
    VmCore& vm = *env->core();
    XMLNode* x = self->node();
    std::vector<Atom> values;
    if (x->isElement()) {
        RCList<Namespace> inherited(vm.gc());
        // The scope is collected from the parent, not from x, since x's own declarations would
        // otherwise hide themselves.
        if (x->parent() != nullptr) x->parent()->collectInScopeNamespaces(inherited);
        for (uint32_t i = 0; i < x->numNamespaces(); ++i) {
            Namespace* declared = x->namespaceList()->get(i);
            const String* prefix = XMLNamespaces::prefixOf(declared);
            bool shadowed = false;
            for (uint32_t j = 0; j < inherited.length() && !shadowed; ++j) {
                const Namespace* seen = inherited.get(j);
                // A prefixed declaration is a repetition only if prefix and URI both agree; for an
                // unprefixed one the URI alone decides. Below xmlns:p="u", a declaration
                // xmlns:q="u" is listed, but xmlns="u" is not.
                if (prefix != nullptr && !prefix->isEmpty()) {
                    shadowed = XMLNamespaces::samePrefix(seen, declared) && XMLNamespaces::sameUri(seen, declared);
                } else {
                    shadowed = XMLNamespaces::sameUri(seen, declared);
                }
            }
            // An unprefixed declaration of the empty URI is left out even when nothing is
            // inherited.
            if (prefix == nullptr || prefix->isEmpty()) shadowed = shadowed || XMLNamespaces::uriIsEmpty(declared);
            if (!shadowed) values.push_back(declared->toAtom());
        }
    }
    return env->toplevel()->newArray(values.data(), static_cast<int32_t>(values.size()))->toAtom();
}

Atom XML_LS3_removeNamespace(MethodEnv* env, XMLObject* self, Atom nsValue) {
    XMLNode* x = self->node();
    if (!x->isElement()) return self->toAtom();
    StackCheck::check(*env->core(), env->toplevel());
    Namespace* ns = namespaceOf(*env->core(), nsValue);
    // 1. A namespace the element's name or an attribute's name uses stays.
    auto uses = [&](const XMLNode* node) {
        const Namespace* own = node->nameNamespace(self->publicNamespace());
        // Only URIs are compared, so a name using p for "u" also protects a declaration of q for
        // "u". Names in no namespace protect nothing.
        return own != nullptr && !XMLNamespaces::uriIsEmpty(own) && XMLNamespaces::sameUri(own, ns);
    };
    // Returning here ends the work for the whole subtree: elements below one that uses the
    // namespace are not visited, and no notification is sent for it.
    if (uses(x)) return self->toAtom();
    for (uint32_t i = 0; i < x->numAttributes(); ++i) {
        if (uses(x->attributeAt(i))) return self->toAtom();
    }
    // 2. The own declaration goes, then the children's.
    if (const int32_t at = x->findInScopeNamespace(ns); at >= 0) {
        x->namespaceList()->list().removeAt(static_cast<uint32_t>(at));
    }
    XMLClass& xml = xmlClassOf(self);
    for (uint32_t i = 0; i < x->numChildren(); ++i) {
        XMLNode* child = x->childAt(i);
        // The namespace is passed on already converted, so namespaceOf returns it as it is at each
        // level.
        if (child != nullptr && child->isElement()) (void)XML_LS3_removeNamespace(env, xml.wrap(child), ns->toAtom());
    }
    // This comes after the loop, so listeners hear of the children before their parent.
    xml.notify(x, CoreString::kNamespaceRemoved, ns->toAtom(), kUndefinedAtom);
    return self->toAtom();
}

// ---- QName ----------------------------------------------------------------------------------------------------

String* QName_get_localName(MethodEnv*, QNameObject* self) { return self->localNameText(); }

Atom QName_get_uri(MethodEnv*, QNameObject* self) { return self->uriAtom(); }

}  // namespace vexcore
