/*
 * Turns an optional argument into a boolean atom, with the plain call forwarding to construct.
 */
#include "vm/builtins/BooleanClass.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

BooleanClass::BooleanClass(DispatchTable* classTable) : ClassClosure(classTable) {
    static_cast<Toplevel&>(toplevel()).setCachedClass(Toplevel::CachedClass::kBoolean, this);
    createPlainPrototype();
}

Atom BooleanClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

Atom BooleanClass::construct(int32_t argc, Atom* argv) {
    // argv[0] is not an argument, so argv[1] is read only when argc is nonzero.
    return argc == 0 ? kFalseAtom : VmCore::booleanAtom(argv[1]);
}

}  // namespace vexcore
