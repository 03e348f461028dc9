// The native methods of Function and the class objects of Function and MethodClosure.
#include "builtin_glue.h"
#include "vm/builtins/FunctionClass.h"
#include "vm/builtins/MethodClosureClass.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/FunctionObject.h"

namespace vexcore {

Atom Function_get_prototype(MethodEnv* /*env*/, FunctionObject* self) { return self->getPrototype(); }

void Function_set_prototype(MethodEnv* /*env*/, FunctionObject* self, Atom prototype) { self->setPrototype(prototype); }

int32_t Function_get_length(MethodEnv* /*env*/, FunctionObject* self) { return self->length(); }

Atom Function_LS3_call(MethodEnv* /*env*/, FunctionObject* self, Atom thisArg, Atom* rest, int32_t restCount) {
    return self->callWithReceiver(thisArg, restCount, rest);
}

Atom Function_LS3_apply(MethodEnv* /*env*/, FunctionObject* self, Atom thisArg, Atom argArray) {
    return self->applyWithReceiver(thisArg, argArray);
}

}  // namespace vexcore
