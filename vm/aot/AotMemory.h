#pragma once

// Entry points of compiled code for the global memory of its domain and for typed element access
// of arrays and objects. Conventions as in AotFrames.h.
//
// Global memory: addresses are signed 32-bit; an access of N bytes needs 0 <= address <= size - N
// (RangeError #1506 otherwise, nothing read or written). The memory's base and size are checked
// against their guarded copies whenever they are read from the environment; a mismatch means the
// process memory was overwritten and stops the process at once. Values are little-endian, without
// alignment requirements. Typed compiled code keeps a view of the memory and accesses it inline
// (AotElements.h), reading the view through aotDomainMemoryView.

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/DomainEnv.h"

namespace vexcore {

class ArrayObject;
class CallFrame;
class MethodEnv;
class ScriptObject;

// ---- Global memory ------------------------------------------------------------------------------------------

// The checked view of env's global memory, which must hold width bytes at address (RangeError #1506
// otherwise). Out of line: compiled code reads it on its first access and after code that may have
// replaced or resized the memory.
[[nodiscard, gnu::cold]] GlobalMemoryView aotDomainMemoryView(MethodEnv* env, uint32_t address, uint32_t width);

// RangeError #1506.
[[noreturn]] void aotThrowDomainMemoryRangeError(MethodEnv* env);

// ---- Typed element access ----------------------------------------------------------------------------------

// An object's element (its uint-named property).
[[nodiscard]] Atom aotObjectGetUint(uint32_t index, ScriptObject* object);
void aotObjectSetUint(uint32_t index, ScriptObject* object, Atom value);
// An Array's element; a Number index that is no whole uint names a property by its text.
[[nodiscard]] Atom aotArrayGetUint(uint32_t index, ArrayObject* array);
[[nodiscard]] Atom aotArrayGetDouble(ArrayObject* array, double index);
void aotArraySetUint(uint32_t index, ArrayObject* array, Atom value);
void aotArraySetDouble(ArrayObject* array, Atom value, double index);

// Elements of Vector.<int>, Vector.<uint> and Vector.<Number> by int, uint or Number index, in their
// native form. The vector's own element rules apply unchanged (RangeError #1125 for an index out of
// range, appending at index = length unless fixed, ReferenceError #1069 for an unusable Number
// index); the receiver is a non-null vector of the named kind.
[[nodiscard]] int32_t aotIntVectorGetInt(CallFrame* frame, int32_t index, ScriptObject* vector);
[[nodiscard]] int32_t aotIntVectorGetUint(CallFrame* frame, uint32_t index, ScriptObject* vector);
[[nodiscard]] int32_t aotIntVectorGetDouble(CallFrame* frame, ScriptObject* vector, double index);
void aotIntVectorSetInt(CallFrame* frame, int32_t index, ScriptObject* vector, int32_t value);
void aotIntVectorSetUint(CallFrame* frame, uint32_t index, ScriptObject* vector, int32_t value);
void aotIntVectorSetDouble(CallFrame* frame, ScriptObject* vector, double index, int32_t value);
[[nodiscard]] uint32_t aotUintVectorGetInt(CallFrame* frame, int32_t index, ScriptObject* vector);
[[nodiscard]] uint32_t aotUintVectorGetUint(CallFrame* frame, uint32_t index, ScriptObject* vector);
[[nodiscard]] uint32_t aotUintVectorGetDouble(CallFrame* frame, ScriptObject* vector, double index);
void aotUintVectorSetInt(CallFrame* frame, int32_t index, ScriptObject* vector, uint32_t value);
void aotUintVectorSetUint(CallFrame* frame, uint32_t index, ScriptObject* vector, uint32_t value);
void aotUintVectorSetDouble(CallFrame* frame, ScriptObject* vector, double index, uint32_t value);
[[nodiscard]] double aotDoubleVectorGetInt(CallFrame* frame, int32_t index, ScriptObject* vector);
[[nodiscard]] double aotDoubleVectorGetUint(CallFrame* frame, uint32_t index, ScriptObject* vector);
[[nodiscard]] double aotDoubleVectorGetDouble(CallFrame* frame, ScriptObject* vector, double index);
void aotDoubleVectorSetInt(CallFrame* frame, int32_t index, ScriptObject* vector, double value);
void aotDoubleVectorSetUint(CallFrame* frame, uint32_t index, ScriptObject* vector, double value);
void aotDoubleVectorSetDouble(CallFrame* frame, ScriptObject* vector, double index, double value);

}  // namespace vexcore
