/*
 * Makes the class object of JSON and reads the namespace back from its static slot.
 */
#include "vm/builtins/JSONClass.h"

#include "vm/core/Binding.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"

namespace vexcore {

JSONClass::JSONClass(DispatchTable* classTable) : ClassClosure(classTable, &ClassClosure::createNotInstantiable) {}

Namespace* JSONClass::builtinNamespace() {
    // Looked up by name at each call and not cached, so a null answered early does not stick.
    const Binding binding = traits()->getTraitsBindings()->findByName(core()->internStringLatin1("as3ns")).binding;
    if (!isSlotBinding(binding)) return nullptr;
    const Atom value = getSlotAtom(bindingIndex(binding));
    return isNamespaceAtom(value) ? atomNamespace(value) : nullptr;
}

}  // namespace vexcore
