#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class ScriptObject;

// The global functions "ASnative" (method index 0) and "ASconstructor" (method index 1): with exactly
// two arguments, a class id and a method index (each a number made an unsigned 32-bit integer,
// saturating), the result is a new native function object of that class and method, for
// "ASconstructor" a constructor with its own prototype object. Any other argument count, or a class id
// that is not in the native class table, leaves the result undefined.
void nativeFunctionFactory(NativeCallRecord* call);

// Installs "ASnative" and "ASconstructor" on a global object, hidden from enumeration.
void installNativeFunctionFactories(ScriptObject& global);

}  // namespace lumio
