/*
 * Hands itself to its toplevel as soon as the base part is constructed, and answers construct by
 * throwing, so no instance is made.
 */
#include "vm/core/ClassClass.h"

#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/VmCore.h"

namespace vexcore {

ClassClass::ClassClass(DispatchTable* classTable) : ClassClosure(classTable) { classToplevel().setClassClass(this); }

Atom ClassClass::construct(int32_t, Atom*) {
    toplevel().typeErrorClass().throwError(ErrorId::NotConstructor, core()->constant(CoreString::kClassSuffix));
}

}  // namespace vexcore
