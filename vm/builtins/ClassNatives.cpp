// The class object of Class and the natives of Class.

#include "builtin_glue.h"
#include "vm/core/ClassClass.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

ClassClosure* Class_createClass(DispatchTable* classTable) {
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClass(classTable);
    classObject->createPlainPrototype();
    return classObject;
}

Atom Class_get_prototype(MethodEnv* /*env*/, ClassClosure* self) { return self->getPrototype(); }

}  // namespace vexcore
