/*
 * Builds the class objects of Error and of the core error classes, handing
 * ErrorObject::createInstance to each as its instance procedure. The classes other than Error
 * share one helper and differ just in the class table they pass. Error takes a separate path
 * because its prototype is made with its own, half-finished class object, which fixes the order of
 * the steps there.
 */
#include "vm/builtins/ErrorClasses.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ErrorObject.h"

namespace vexcore {

namespace {

// A core error class: ErrorObject instances over a plain prototype.
ClassClosure* createErrorSubclass(DispatchTable* classTable) {
    // Allocated from the class table's collector, so nothing here frees it.
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &ErrorObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

}  // namespace

ClassClosure* Error_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &ErrorObject::createInstance);
    // Error.prototype is an Error itself, whose prototype link is Object.prototype.
    auto& toplevel = dynamic_cast<ClassClosureToplevel&>(*classTable->toplevel());
    // This setting is temporary. The instance made next gets its prototype link from the class's
    // prototype pointer, so Object.prototype must be there before createInstance runs, and the
    // finished instance can replace it only afterwards.
    classObject->setPrototypePtr(toplevel.objectPrototype());
    ScriptObject* prototype = ErrorObject::createInstance(classObject);
    classObject->setPrototypePtr(prototype);
    return classObject;
}

// What tells these classes apart, such as their traits, comes with the table.
ClassClosure* DefinitionError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* EvalError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* RangeError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* ReferenceError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* SecurityError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* SyntaxError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* TypeError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* URIError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* VerifyError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* UninitializedError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }
ClassClosure* ArgumentError_createClass(DispatchTable* classTable) { return createErrorSubclass(classTable); }

}  // namespace vexcore
