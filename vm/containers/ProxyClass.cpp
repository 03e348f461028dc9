/*
 * Finds out once, while the Proxy class object is built, which binding each overridable method
 * has. ProxyObject::invoke later reads these bindings through binding() and uses them to pick the
 * method from the receiver's own dispatch table.
 */
#include "vm/containers/ProxyClass.h"

#include "vm/containers/ProxyObject.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The method names, in ProxyMethod order.
constexpr const char* kMethodNames[kProxyMethodCount] = {
    "getProperty",    "setProperty", "hasProperty", "deleteProperty", "callProperty",
    "getDescendants", "nextNameIndex", "nextName",  "nextValue",
};

}  // namespace

ProxyClass::ProxyClass(DispatchTable* classTable) : ClassClosure(classTable, &createProxyInstance) {
    createPlainPrototype();
    VmCore& vm = *core();
    auto& toplevel = static_cast<Toplevel&>(classToplevel());
    // 1. The proxy namespace, interned.
    String* uri = vm.internStringLatin1(kNamespaceUri);
    Namespace* proxyNamespace = vm.internNamespace(vm.newNamespaceFromString(uri, Namespace::kPublic));
    // 2. Each method's binding in Proxy's own instance type.
    for (int32_t i = 0; i < kProxyMethodCount; ++i) {
        // The same i picks the name and the binding word, so the name table must keep the enum's
        // order: kDeleteProperty is 3 and takes "deleteProperty".
        const Multiname name(proxyNamespace, vm.internStringLatin1(kMethodNames[i]));
        const Binding found = toplevel.getBinding(instanceTraits(), &name);
        // invoke uses the binding as a method's dispatch position without checking its kind, so
        // anything but a method is refused here.
        if (bindingKind(found) != BindingKind::kMethod) toplevel.throwVerifyError(ErrorId::CorruptBlock);
        bindings_[i] = found;
    }
}

// A subclass passes its own class object, so the instance gets the table that holds its overrides.
ScriptObject* ProxyClass::createProxyInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ProxyObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
