#include "vm/xml/QNameClass.h"

#include "vm/builtins/NamespaceClass.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/xml/QNameObject.h"

namespace vexcore {

QNameClass::QNameClass(DispatchTable* classTable) : ClassClosure(classTable, &createQNameInstance) {
    createPlainPrototype();
}

Toplevel& QNameClass::scriptToplevel() const { return static_cast<Toplevel&>(classToplevel()); }

ScriptObject* QNameClass::createQNameInstance(ClassClosure* classObject) {
    VmCore* vm = classObject->core();
    return static_cast<QNameClass*>(classObject)->make(vm->constant(CoreString::kEmpty), vm->publicNamespace(), false);
}

QNameObject* QNameClass::make(String* localName, Namespace* ns, bool attribute) {
    DispatchTable* instances = instanceTable();
    return new (gc(), instances->traits()) QNameObject(instances, prototypePtr(), localName, ns, attribute);
}

String* QNameClass::localNameOf(Atom name) const {
    VmCore* vm = core();
    if (QNameObject* qname = QNameObject::fromAtom(name)) return qname->localName();
    if (isUndefinedAtom(name)) return vm->constant(CoreString::kEmpty);
    String* text = vm->internString(vm->atomToString(name));
    return text == vm->constant(CoreString::kAsterisk) ? nullptr : text;
}

QNameObject* QNameClass::fromNamespaceAndName(Namespace* ns, Atom name, bool attribute) {
    String* local = localNameOf(name);
    return make(local, ns != nullptr ? core()->internNamespace(ns) : nullptr, attribute);
}

QNameObject* QNameClass::fromName(Atom name, bool attribute) {
    // 1. A QName gives its own name.
    if (QNameObject* qname = QNameObject::fromAtom(name)) {
        return make(qname->localName(), qname->ns(), attribute || qname->isAttribute());
    }
    // 2. The wildcard is in any namespace; other names in the default XML namespace.
    String* local = localNameOf(name);
    if (local == nullptr) return make(nullptr, nullptr, attribute);
    return make(local, scriptToplevel().defaultXMLNamespace(), attribute);
}

Atom QNameClass::construct(int32_t argc, Atom* argv) {
    // 1. A QName is answered as it is: names never change.
    if (argc == 1 && QNameObject::fromAtom(argv[1]) != nullptr) return argv[1];
    // 2. Namespace and name: null is any namespace, a Namespace itself, anything else made into one.
    if (argc >= 2 && !isUndefinedAtom(argv[1])) {
        const Atom nsValue = argv[1];
        Namespace* ns = nullptr;
        if (isNamespaceAtom(nsValue)) {
            ns = atomNamespace(nsValue);
        } else if (!isNullAtom(nsValue)) {
            ns = NamespaceClass::newNamespace(*core(), nsValue);
        }
        return fromNamespaceAndName(ns, argv[2], false)->toAtom();
    }
    // 3. An undefined namespace: the name alone; otherwise the only argument (or undefined).
    if (argc >= 2) return fromName(argv[2], false)->toAtom();
    return fromName(argc >= 1 ? argv[1] : kUndefinedAtom, false)->toAtom();
}

Atom QNameClass::call(int32_t argc, Atom* argv) {
    if (argc == 1 && QNameObject::fromAtom(argv[1]) != nullptr) return argv[1];
    return construct(argc, argv);
}

}  // namespace vexcore
