/*
 * Converts the first argument to an int atom, with call forwarding to construct so that both forms
 * agree.
 */
#include "vm/builtins/IntClass.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/VmCore.h"

namespace vexcore {

IntClass::IntClass(DispatchTable* classTable) : ClassClosure(classTable) { createPlainPrototype(); }

Atom IntClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

Atom IntClass::construct(int32_t argc, Atom* argv) {
    // argc does not count argv[0], so with argc 1 the argument is argv[1].
    return argc == 0 ? integerAtom(0) : integerAtom(core()->atomToInt32(argv[1]));
}

}  // namespace vexcore
