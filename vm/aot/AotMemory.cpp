/*
 * Gives compiled code plain functions, with native argument types, for vector, array and object
 * elements and for global memory. The vector functions all end in two templates, which choose the
 * int, uint or double property operation of the frame's MethodEnv by the type of the index and
 * convert the element between its Atom and a 64-bit word. The array and object functions need no
 * frame and no conversion: they pass Atoms straight to the object's own methods. For global memory
 * the code checks the range and hands out a view; the load or store itself is left to the caller.
 */
#include "vm/aot/AotMemory.h"

#include <type_traits>

#include "vm/builtins/ArrayObject.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"
#include "vm/aot/AotFrames.h"
#include "vm/runtime/AotValue.h"

namespace vexcore {

namespace {

// A vector element read or written through the vector's own property operations, converted
// between its Atom and the element kind's native word.
template <typename Index>
[[nodiscard]] uint64_t getElement(CallFrame* frame, AotValueKind kind, ScriptObject* vector, Index index) {
    // The frame serves only to reach the environment, which has the property operations and leads
    // to the core that unboxes the value.
    MethodEnv* env = aotFrameEnv(frame);
    const Atom object = vector->toAtom();
    Atom value;
    // Index is deduced from the caller's argument, so changing a wrapper's parameter type also
    // changes the operation called. The signedness matters: -1 stays -1 as an int32_t but would be
    // 4294967295 as a uint32_t.
    if constexpr (std::is_same_v<Index, int32_t>) {
        value = env->getpropertyInt(object, index);
    } else if constexpr (std::is_same_v<Index, uint32_t>) {
        value = env->getpropertyUint(object, index);
    } else {
        value = env->getpropertyDouble(object, index);
    }
    // The word has the form of kind, so the wrapper's cast must fit the kind it passed.
    return AotValue::unbox(*env->core(), kind, value);
}

// The reverse of getElement: word must already be in the form of kind, since box reads it by kind
// alone and cannot notice a mismatch.
template <typename Index>
void setElement(CallFrame* frame, AotValueKind kind, ScriptObject* vector, Index index, uint64_t word) {
    MethodEnv* env = aotFrameEnv(frame);
    const Atom value = AotValue::box(*env->core(), kind, word);
    if constexpr (std::is_same_v<Index, int32_t>) {
        env->setpropertyInt(vector->toAtom(), index, value);
    } else if constexpr (std::is_same_v<Index, uint32_t>) {
        env->setpropertyUint(vector->toAtom(), index, value);
    } else {
        env->setpropertyDouble(vector->toAtom(), index, value);
    }
}

}  // namespace

// ---- Global memory ------------------------------------------------------------------------------------------

GlobalMemoryView aotDomainMemoryView(MethodEnv* env, uint32_t address, uint32_t width) {
    const GlobalMemoryView view = env->blockEnv()->domainEnv()->checkedMemory();
    // The sum is made in 64 bits, as in 32 bits address 0xFFFFFFFE with width 4 would wrap to 2
    // and pass. With a size of 1024 and a width of 4, address 1020 gives 1024 and passes, while
    // 1021 gives 1025 and throws.
    if (uint64_t{address} + width > view.size) aotThrowDomainMemoryRangeError(env);
    return view;
}

void aotThrowDomainMemoryRangeError(MethodEnv* env) { env->toplevel()->throwRangeError(ErrorId::InvalidRange); }

// ---- Typed element access ----------------------------------------------------------------------------------

Atom aotObjectGetUint(uint32_t index, ScriptObject* object) { return object->getUintProperty(index); }

void aotObjectSetUint(uint32_t index, ScriptObject* object, Atom value) { object->setUintProperty(index, value); }

Atom aotArrayGetUint(uint32_t index, ArrayObject* array) { return array->getUintProperty(index); }

Atom aotArrayGetDouble(ArrayObject* array, double index) { return array->getDoubleProperty(index); }

void aotArraySetUint(uint32_t index, ArrayObject* array, Atom value) { array->setUintProperty(index, value); }

// The Number index comes last here and in the vector functions that take one, while an integer
// index comes before the object; callers must keep to each order.
void aotArraySetDouble(ArrayObject* array, Atom value, double index) { array->setDoubleProperty(index, value); }

int32_t aotIntVectorGetInt(CallFrame* frame, int32_t index, ScriptObject* vector) {
    // The cast keeps the low 32 bits, so the upper half of the word has no effect on the result.
    return static_cast<int32_t>(getElement(frame, AotValueKind::kInt, vector, index));
}

int32_t aotIntVectorGetUint(CallFrame* frame, uint32_t index, ScriptObject* vector) {
    return static_cast<int32_t>(getElement(frame, AotValueKind::kInt, vector, index));
}

int32_t aotIntVectorGetDouble(CallFrame* frame, ScriptObject* vector, double index) {
    return static_cast<int32_t>(getElement(frame, AotValueKind::kInt, vector, index));
}

void aotIntVectorSetInt(CallFrame* frame, int32_t index, ScriptObject* vector, int32_t value) {
    // Going through uint32_t leaves the upper half of the word zero: -1 is passed as
    // 0x00000000FFFFFFFF, where a direct widening would set all 64 bits.
    setElement(frame, AotValueKind::kInt, vector, index, static_cast<uint32_t>(value));
}

void aotIntVectorSetUint(CallFrame* frame, uint32_t index, ScriptObject* vector, int32_t value) {
    setElement(frame, AotValueKind::kInt, vector, index, static_cast<uint32_t>(value));
}

void aotIntVectorSetDouble(CallFrame* frame, ScriptObject* vector, double index, int32_t value) {
    setElement(frame, AotValueKind::kInt, vector, index, static_cast<uint32_t>(value));
}

uint32_t aotUintVectorGetInt(CallFrame* frame, int32_t index, ScriptObject* vector) {
    return static_cast<uint32_t>(getElement(frame, AotValueKind::kUint, vector, index));
}

uint32_t aotUintVectorGetUint(CallFrame* frame, uint32_t index, ScriptObject* vector) {
    return static_cast<uint32_t>(getElement(frame, AotValueKind::kUint, vector, index));
}

uint32_t aotUintVectorGetDouble(CallFrame* frame, ScriptObject* vector, double index) {
    return static_cast<uint32_t>(getElement(frame, AotValueKind::kUint, vector, index));
}

void aotUintVectorSetInt(CallFrame* frame, int32_t index, ScriptObject* vector, uint32_t value) {
    // A uint32_t widens to the word with a zero upper half by itself, so no cast is needed as for
    // int.
    setElement(frame, AotValueKind::kUint, vector, index, value);
}

void aotUintVectorSetUint(CallFrame* frame, uint32_t index, ScriptObject* vector, uint32_t value) {
    setElement(frame, AotValueKind::kUint, vector, index, value);
}

void aotUintVectorSetDouble(CallFrame* frame, ScriptObject* vector, double index, uint32_t value) {
    setElement(frame, AotValueKind::kUint, vector, index, value);
}

double aotDoubleVectorGetInt(CallFrame* frame, int32_t index, ScriptObject* vector) {
    return AotValue::toDouble(getElement(frame, AotValueKind::kNumber, vector, index));
}

double aotDoubleVectorGetUint(CallFrame* frame, uint32_t index, ScriptObject* vector) {
    return AotValue::toDouble(getElement(frame, AotValueKind::kNumber, vector, index));
}

double aotDoubleVectorGetDouble(CallFrame* frame, ScriptObject* vector, double index) {
    return AotValue::toDouble(getElement(frame, AotValueKind::kNumber, vector, index));
}

void aotDoubleVectorSetInt(CallFrame* frame, int32_t index, ScriptObject* vector, double value) {
    setElement(frame, AotValueKind::kNumber, vector, index, AotValue::fromDouble(value));
}

void aotDoubleVectorSetUint(CallFrame* frame, uint32_t index, ScriptObject* vector, double value) {
    setElement(frame, AotValueKind::kNumber, vector, index, AotValue::fromDouble(value));
}

void aotDoubleVectorSetDouble(CallFrame* frame, ScriptObject* vector, double index, double value) {
    setElement(frame, AotValueKind::kNumber, vector, index, AotValue::fromDouble(value));
}

}  // namespace vexcore
