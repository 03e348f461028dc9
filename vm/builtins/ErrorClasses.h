#pragma once

namespace vexcore {

class ClassClosure;
class DispatchTable;

// The native creation of the builtin error classes' class objects. Every error class makes its
// instances as ErrorObjects (the lumio.errors classes inherit the procedure from Error). Error's
// prototype is itself an Error instance; each other core error class gets a plain prototype.
ClassClosure* Error_createClass(DispatchTable* classTable);
ClassClosure* DefinitionError_createClass(DispatchTable* classTable);
ClassClosure* EvalError_createClass(DispatchTable* classTable);
ClassClosure* RangeError_createClass(DispatchTable* classTable);
ClassClosure* ReferenceError_createClass(DispatchTable* classTable);
ClassClosure* SecurityError_createClass(DispatchTable* classTable);
ClassClosure* SyntaxError_createClass(DispatchTable* classTable);
ClassClosure* TypeError_createClass(DispatchTable* classTable);
ClassClosure* URIError_createClass(DispatchTable* classTable);
ClassClosure* VerifyError_createClass(DispatchTable* classTable);
ClassClosure* UninitializedError_createClass(DispatchTable* classTable);
ClassClosure* ArgumentError_createClass(DispatchTable* classTable);

}  // namespace vexcore
