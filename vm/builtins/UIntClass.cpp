/*
 * Calling the class as a function gives the same result as constructing with it: the first
 * argument converted to uint32, or 0 without one.
 */
#include "vm/builtins/UIntClass.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/VmCore.h"

namespace vexcore {

UIntClass::UIntClass(DispatchTable* classTable) : ClassClosure(classTable) { createPlainPrototype(); }

Atom UIntClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

Atom UIntClass::construct(int32_t argc, Atom* argv) {
    return argc == 0 ? integerAtom(0) : integerAtom(core()->toUInt32(argv[1]));
}

}  // namespace vexcore
