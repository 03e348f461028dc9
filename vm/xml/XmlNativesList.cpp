// The natives of XMLList: the methods that work on every entry, and those that forward to the XML
// method of a list's only entry.
#include "builtin_glue.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/XMLClass.h"
#include "vm/xml/XMLListClass.h"
#include "vm/xml/XMLListObject.h"
#include "vm/xml/XMLObject.h"
#include "vm/xml/XMLSerializer.h"

namespace vexcore {

namespace {

// The only entry; TypeError #1086 naming the method otherwise.
XMLObject* onlyEntry(MethodEnv* env, XMLListObject* self, const char* method) {
    if (self->length() != 1) env->toplevel()->throwTypeError(ErrorId::XmlOnlyWorksWithOneItemLists, method);
    return self->entryAt(0);
}

// A new list targeted at self that collects what method gives for every element entry.
template <typename Method>
Atom collect(XMLListObject* self, Method method, bool elementsOnly = true) {
    XMLListObject* list = xmlListClassOf(self).make(self, nullptr);
    for (uint32_t i = 0; i < self->length(); ++i) {
        if (elementsOnly && !self->nodeAt(i)->isElement()) continue;
        XMLListObject* found = XMLListObject::fromAtom(method(self->entryAt(i)));
        if (found != nullptr && found->length() > 0) list->append(found->toAtom());
    }
    return list->toAtom();
}

}  // namespace

int32_t XMLList_LS3_length(MethodEnv*, XMLListObject* self) { return static_cast<int32_t>(self->length()); }

Atom XMLList_LS3_attribute(MethodEnv*, XMLListObject* self, Atom name) {
    Multiname converted;
    xmlClassOf(self).toAttributeName(name, converted);
    return self->getProperty(converted);
}

Atom XMLList_LS3_attributes(MethodEnv*, XMLListObject* self) {
    Multiname any;
    any.setAttribute(true);
    return self->getProperty(any);
}

Atom XMLList_LS3_child(MethodEnv* env, XMLListObject* self, Atom name) {
    return collect(self, [&](XMLObject* entry) { return XML_LS3_child(env, entry, name); }, false);
}

Atom XMLList_LS3_children(MethodEnv*, XMLListObject* self) {
    Multiname any;
    return self->getProperty(any);
}

Atom XMLList_LS3_comments(MethodEnv* env, XMLListObject* self) {
    return collect(self, [&](XMLObject* entry) { return XML_LS3_comments(env, entry); });
}

Atom XMLList_LS3_processingInstructions(MethodEnv* env, XMLListObject* self, Atom name) {
    return collect(self, [&](XMLObject* entry) { return XML_LS3_processingInstructions(env, entry, name); });
}

Atom XMLList_LS3_text(MethodEnv* env, XMLListObject* self) {
    return collect(self, [&](XMLObject* entry) { return XML_LS3_text(env, entry); });
}

Atom XMLList_LS3_elements(MethodEnv* env, XMLListObject* self, Atom name) {
    const Atom result = collect(self, [&](XMLObject* entry) { return XML_LS3_elements(env, entry, name); });
    Multiname converted;
    xmlClassOf(self).toXMLName(name, converted);
    XMLListObject::fromAtom(result)->setTargetProperty(&converted);
    return result;
}

Atom XMLList_LS3_contains(MethodEnv* env, XMLListObject* self, Atom value) {
    for (uint32_t i = 0; i < self->length(); ++i) {
        if (env->core()->equals(self->entryAt(i)->toAtom(), value) == kTrueAtom) return kTrueAtom;
    }
    return kFalseAtom;
}

Atom XMLList_LS3_copy(MethodEnv*, XMLListObject* self) { return self->copy()->toAtom(); }

Atom XMLList_LS3_descendants(MethodEnv*, XMLListObject* self, Atom name) {
    Multiname converted;
    xmlClassOf(self).toXMLName(name, converted);
    return self->descendants(converted)->toAtom();
}

bool XMLList_LS3_hasOwnProperty(MethodEnv*, XMLListObject* self, Atom name) { return self->hasAtomProperty(name); }

Atom XMLList_LS3_hasComplexContent(MethodEnv*, XMLListObject* self) {
    if (self->length() == 0) return kFalseAtom;
    if (self->length() == 1) return atomFromBool(self->nodeAt(0)->hasComplexContent());
    for (uint32_t i = 0; i < self->length(); ++i) {
        if (self->nodeAt(i)->isElement()) return kTrueAtom;
    }
    return kFalseAtom;
}

Atom XMLList_LS3_hasSimpleContent(MethodEnv*, XMLListObject* self) {
    if (self->length() == 0) return kTrueAtom;
    if (self->length() == 1) return atomFromBool(self->nodeAt(0)->hasSimpleContent());
    for (uint32_t i = 0; i < self->length(); ++i) {
        if (self->nodeAt(i)->isElement()) return kFalseAtom;
    }
    return kTrueAtom;
}

Atom XMLList_LS3_normalize(MethodEnv* env, XMLListObject* self) {
    VmCore& vm = *env->core();
    for (uint32_t i = 0; i < self->length();) {
        XMLNode* node = self->nodeAt(i);
        if (node->isElement()) {
            (void)XML_LS3_normalize(env, self->entryAt(i));
            ++i;
            continue;
        }
        if (!kindIn(node->kind(), XMLKindMask::kTextLike)) {
            ++i;
            continue;
        }
        // Text absorbs the text entries that follow it; empty text goes.
        String* merged = node->value();
        while (i + 1 < self->length() && kindIn(self->nodeAt(i + 1)->kind(), XMLKindMask::kTextLike)) {
            merged = vm.concatStrings(merged, self->nodeAt(i + 1)->value());
            self->deleteIndex(i + 1);
        }
        node->setValue(merged);
        if (merged->isEmpty()) {
            self->deleteIndex(i);
            continue;
        }
        ++i;
    }
    return self->toAtom();
}

Atom XMLList_LS3_parent(MethodEnv*, XMLListObject* self) {
    if (self->length() == 0) return kUndefinedAtom;
    XMLNode* parent = self->nodeAt(0)->parent();
    for (uint32_t i = 1; i < self->length(); ++i) {
        if (self->nodeAt(i)->parent() != parent) return kUndefinedAtom;
    }
    return parent != nullptr ? xmlClassOf(self).wrap(parent)->toAtom() : kUndefinedAtom;
}

bool XMLList_LS3_propertyIsEnumerable(MethodEnv* env, XMLListObject* self, Atom p) {
    const double index = env->core()->atomToNumber(p);
    return index >= 0 && index < static_cast<double>(self->length());
}

Atom XMLList_LS3_toString(MethodEnv*, XMLListObject* self) { return stringAtom(self->toString()); }

Atom XMLList_LS3_toXMLString(MethodEnv*, XMLListObject* self) { return stringAtom(self->toXMLString()); }

// ---- Methods of a list's only entry ---------------------------------------------------------------------

Atom XMLList_LS3_addNamespace(MethodEnv* env, XMLListObject* self, Atom ns) {
    return XML_LS3_addNamespace(env, onlyEntry(env, self, "addNamespace"), ns);
}
Atom XMLList_LS3_appendChild(MethodEnv* env, XMLListObject* self, Atom child) {
    return XML_LS3_appendChild(env, onlyEntry(env, self, "appendChild"), child);
}
Atom XMLList_LS3_childIndex(MethodEnv* env, XMLListObject* self) {
    return XML_LS3_childIndex(env, onlyEntry(env, self, "childIndex"));
}
Atom XMLList_LS3_inScopeNamespaces(MethodEnv* env, XMLListObject* self) {
    return XML_LS3_inScopeNamespaces(env, onlyEntry(env, self, "inScopeNamespaces"));
}
Atom XMLList_LS3_insertChildAfter(MethodEnv* env, XMLListObject* self, Atom child1, Atom child2) {
    return XML_LS3_insertChildAfter(env, onlyEntry(env, self, "insertChildAfter"), child1, child2);
}
Atom XMLList_LS3_insertChildBefore(MethodEnv* env, XMLListObject* self, Atom child1, Atom child2) {
    return XML_LS3_insertChildBefore(env, onlyEntry(env, self, "insertChildBefore"), child1, child2);
}
Atom XMLList_LS3_localName(MethodEnv* env, XMLListObject* self) {
    return XML_LS3_localName(env, onlyEntry(env, self, "localName"));
}
Atom XMLList_LS3_name(MethodEnv* env, XMLListObject* self) { return XML_LS3_name(env, onlyEntry(env, self, "name")); }
Atom XMLList__namespace(MethodEnv* env, XMLListObject* self, Atom prefix, bool hasPrefix) {
    return XML__namespace(env, onlyEntry(env, self, "namespace"), prefix, hasPrefix);
}
Atom XMLList_LS3_namespaceDeclarations(MethodEnv* env, XMLListObject* self) {
    return XML_LS3_namespaceDeclarations(env, onlyEntry(env, self, "namespaceDeclarations"));
}
Atom XMLList_LS3_nodeKind(MethodEnv* env, XMLListObject* self) {
    return XML_LS3_nodeKind(env, onlyEntry(env, self, "nodeKind"));
}
Atom XMLList_LS3_prependChild(MethodEnv* env, XMLListObject* self, Atom value) {
    return XML_LS3_prependChild(env, onlyEntry(env, self, "prependChild"), value);
}
Atom XMLList_LS3_removeNamespace(MethodEnv* env, XMLListObject* self, Atom ns) {
    return XML_LS3_removeNamespace(env, onlyEntry(env, self, "removeNamespace"), ns);
}
Atom XMLList_LS3_replace(MethodEnv* env, XMLListObject* self, Atom name, Atom value) {
    return XML_LS3_replace(env, onlyEntry(env, self, "replace"), name, value);
}
Atom XMLList_LS3_setChildren(MethodEnv* env, XMLListObject* self, Atom value) {
    return XML_LS3_setChildren(env, onlyEntry(env, self, "setChildren"), value);
}
Atom XMLList_LS3_setLocalName(MethodEnv* env, XMLListObject* self, Atom name) {
    return XML_LS3_setLocalName(env, onlyEntry(env, self, "setLocalName"), name);
}
Atom XMLList_LS3_setName(MethodEnv* env, XMLListObject* self, Atom name) {
    return XML_LS3_setName(env, onlyEntry(env, self, "setName"), name);
}
Atom XMLList_LS3_setNamespace(MethodEnv* env, XMLListObject* self, Atom ns) {
    return XML_LS3_setNamespace(env, onlyEntry(env, self, "setNamespace"), ns);
}

}  // namespace vexcore
