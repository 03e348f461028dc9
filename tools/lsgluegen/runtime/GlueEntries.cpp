/*
 * Supplies the fallback entry that throws for an unwritten native, and the shared procedures that
 * build class objects from a dispatch table.
 */
#include "tools/lsgluegen/runtime/GlueSupport.h"

#include "vm/core/DispatchTable.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::glue {

Atom notImplemented(MethodEnv* env, int32_t /*argc*/, Atom* /*argv*/) {
    // Control must leave through this throw, as no Atom is returned after it.
    env->toplevel()->throwError(ErrorId::NotImplemented, env->method()->getMethodName());
}

ClassClosure* createPlainClass(DispatchTable* classTable) { return ClassClosure::createScriptClassClosure(classTable); }

ClassClosure* createNotInstantiableClass(DispatchTable* classTable) {
    // Shares the createInstanceClass path, so a class that script cannot construct still gets its
    // plain prototype.
    return createInstanceClass(classTable, &ClassClosure::createNotInstantiable);
}

ClassClosure* createInstanceClass(DispatchTable* classTable, ClassClosure::CreateInstanceProc createInstance) {
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

}  // namespace vexcore::glue
