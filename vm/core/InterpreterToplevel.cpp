/*
 * Raises the builtin errors by handing the id and message texts to the matching error class,
 * except verify errors, which go through the reporter.
 */
#include "vm/core/InterpreterToplevel.h"

#include "vm/core/BlockErrorReporter.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void InterpreterToplevel::throwError(ErrorId id, const String* a1) { errorClass().throwError(id, a1); }

void InterpreterToplevel::throwTypeError(ErrorId id, const String* a1, const String* a2) {
    typeErrorClass().throwError(id, a1, a2);
}

void InterpreterToplevel::throwTypeError(ErrorId id, const char* name) {
    // The error class takes its message arguments as Strings, so the C string is interned first.
    typeErrorClass().throwError(id, core()->internStringLatin1(name));
}

void InterpreterToplevel::throwRangeError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    rangeErrorClass().throwError(id, a1, a2, a3);
}

void InterpreterToplevel::throwReferenceError(ErrorId id, const Multiname* name, const Traits* traits) {
    // Null traits are passed on as null, because typeName would turn them into the text "*".
    referenceErrorClass().throwError(id, multinameText(name), traits != nullptr ? typeName(traits) : nullptr);
}

void InterpreterToplevel::throwVerifyError(ErrorId id, const String* a1, const String* a2, const String* a3) {
    BlockErrorReporter::verifyError(reporter(), id, a1, a2, a3);
}

}  // namespace vexcore
