/*
 * Sets up the root class of the object model and allocates its plain instances. The constructor
 * calls newObject while the prototype slot is still unset, so that first object becomes the
 * prototype and later ones delegate to it. completeSetup has to follow, to link objects that
 * existed before their prototypes did.
 */
#include "vm/builtins/ObjectClass.h"

#include "platform/gc/GC.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

ClassClosure* Object_createClass(DispatchTable* classTable) {
    return new (classTable->gc(), classTable->traits()) ObjectClass(classTable);
}

ObjectClass::ObjectClass(DispatchTable* classTable) : ClassClosure(classTable, &ClassClosure::createPlainInstance) {
    runtime().setCachedClass(Toplevel::CachedClass::kObject, this);
    setPrototypePtr(newObject());
}

Toplevel& ObjectClass::runtime() const { return static_cast<Toplevel&>(toplevel()); }

ScriptObject* ObjectClass::newObject() {
    DispatchTable* instances = instanceTable();
    return new (instances->gc(), instances->traits()) ScriptObject(instances, prototypePtr());
}

void ObjectClass::completeSetup() {
    // Each link is skipped when its target is still missing.
    if (ScriptObject* global = runtime().global()) global->setDelegate(prototypePtr());
    if (ClassClosure* classes = runtime().builtinClass(BuiltinClassId::Class)) setDelegate(classes->prototypePtr());
}

Atom ObjectClass::call(int32_t argc, Atom* argv) {
    if (argc >= 1 && !isNullOrUndefinedAtom(argv[1])) return argv[1];
    return construct(argc, argv);
}

Atom ObjectClass::construct(int32_t argc, Atom* argv) {
    // Repeated from call because construction reaches this method directly.
    if (argc >= 1 && !isNullOrUndefinedAtom(argv[1])) return argv[1];
    return newObject()->toAtom();
}

}  // namespace vexcore
