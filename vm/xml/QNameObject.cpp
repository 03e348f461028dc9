/*
 * Holds one E4X qualified name and turns it into the forms that others read: text, a URI atom, a
 * Multiname or two enumerated entries. The constructor fixes the parts; a null part means
 * "anything", so each reader translates null itself.
 */
#include "vm/xml/QNameObject.h"

#include "vm/core/Multiname.h"
#include "vm/core/VmCore.h"

namespace vexcore {

QNameObject::QNameObject(DispatchTable* vtable, ScriptObject* prototype, String* localName, Namespace* ns,
                         bool attribute, bool namespaceSet)
    : ScriptObject(vtable, prototype),
      localName_(localName),
      ns_(ns),
      attribute_(attribute),
      namespaceSet_(namespaceSet) {}

QNameObject* QNameObject::fromAtom(Atom value) {
    return isObjectAtom(value) ? dynamic_cast<QNameObject*>(atomObject(value)) : nullptr;
}

String* QNameObject::localNameText() const {
    String* local = localName_;
    return local != nullptr ? local : core()->constant(CoreString::kAsterisk);
}

Atom QNameObject::uriAtom() const {
    // Tested before the namespace, so a name made from a set reads as "" and not as null, even
    // when ns_ is null.
    if (namespaceSet_) return stringAtom(core()->constant(CoreString::kEmpty));
    const Namespace* ns = ns_;
    if (ns == nullptr) return kNullStringAtom;
    return stringAtom(ns->uri());
}

void QNameObject::toMultiname(Multiname& out) const {
    out = Multiname(ns_.get(), localName_.get());
    // Set after the assignment, which replaces the whole of out, flag included.
    out.setAttribute(attribute_);
}

Atom QNameObject::nextName(int32_t index) {
    VmCore* vm = core();
    if (index == 1) return stringAtom(vm->constant(CoreString::kUri));
    if (index == 2) return stringAtom(vm->constant(CoreString::kLocalName));
    return kNullStringAtom;
}

Atom QNameObject::nextValue(int32_t index) {
    if (index == 1) return stringAtom(localNameText());
    if (index == 2) return uriAtom();
    return kNullStringAtom;
}

// Starting from 0 this gives 1, then 2, then 0, which ends the walk.
int32_t QNameObject::nextNameIndex(int32_t index) { return index < 2 ? index + 1 : 0; }

bool QNameObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The members are traced on the first step only; later cursors matter just to the base class.
    if (cursor == 0) {
        localName_.trace(gc);
        ns_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
