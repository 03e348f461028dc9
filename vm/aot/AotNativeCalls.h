#pragma once

// The inline paths of compiled calls to the builtin natives of InlineNativeCalls.def: no boxing of
// the receiver, the argument or the result, and no call where the work is a few loads: ByteArray's
// words are read or written in place while they lie inside the length, lengths read where they are
// kept, a value pushed onto a Vector of objects appended without the general push's gap and
// conversion when it is already of the element class, its first element shifted off without the
// native's boxed call. A receiver whose class binds the call's slot to anything else (a subclass's override) gets
// null from nativeReceiver and the ordinary call.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/Atom.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"

namespace vexcore::aot::typed {

enum class NativeCall : uint8_t {
#define LSAOTC_NATIVE_CALL(kind, handler, arity, fastPath, resultForm, parameterForm) kind,
#include "vm/format/InlineNativeCalls.def"
#undef LSAOTC_NATIVE_CALL
};

// The handler of each call's native, by NativeCall.
extern const uintptr_t kNativeCallHandlers[];

// The receiver when callee (its binding of the call's slot) is the call's native itself, else null.
// The receiver is an object: callee came from its own table.
[[nodiscard]] inline vexcore::ScriptObject* nativeReceiver(vexcore::MethodEnv* callee, NativeCall call, vexcore::Atom receiver) {
    if (callee->method()->nativeEntry().handler != kNativeCallHandlers[static_cast<std::size_t>(call)]) return nullptr;
    return vexcore::atomObject(receiver);
}

[[nodiscard]] inline vexcore::ByteArray& bytesOf(vexcore::ScriptObject* receiver) {
    return static_cast<vexcore::ByteArrayObject*>(receiver)->array();
}
[[nodiscard]] inline double bytesReadFloat(vexcore::ScriptObject* receiver) {
    return std::bit_cast<float>(bytesOf(receiver).readWord());
}
[[nodiscard]] inline int32_t bytesReadInt(vexcore::ScriptObject* receiver) {
    return static_cast<int32_t>(bytesOf(receiver).readWord());
}
[[nodiscard]] inline uint32_t bytesReadUnsignedInt(vexcore::ScriptObject* receiver) { return bytesOf(receiver).readWord(); }
inline void bytesWriteFloat(vexcore::ScriptObject* receiver, double value) {
    bytesOf(receiver).writeWord(std::bit_cast<uint32_t>(static_cast<float>(value)));
}
inline void bytesWriteInt(vexcore::ScriptObject* receiver, int32_t value) {
    bytesOf(receiver).writeWord(static_cast<uint32_t>(value));
}
inline void bytesWriteUnsignedInt(vexcore::ScriptObject* receiver, uint32_t value) { bytesOf(receiver).writeWord(value); }
[[nodiscard]] inline uint32_t bytesPosition(vexcore::ScriptObject* receiver) { return bytesOf(receiver).position(); }
inline void bytesSetPosition(vexcore::ScriptObject* receiver, uint32_t position) {
    bytesOf(receiver).setPosition(position);
}

[[nodiscard]] inline uint32_t arrayLength(vexcore::ScriptObject* receiver) {
    return static_cast<vexcore::ArrayObject*>(receiver)->arrayLength();
}
template <typename Vector>
[[nodiscard]] inline uint32_t vectorLength(vexcore::ScriptObject* receiver) {
    return static_cast<const Vector*>(receiver)->list().length();
}

[[nodiscard]] inline uint32_t objectVectorPush(vexcore::ScriptObject* receiver, vexcore::Atom value) {
    return static_cast<vexcore::ObjectVectorObject*>(receiver)->pushOne(value);
}
// The push of a value the verifier proved null or of the element class.
[[nodiscard, gnu::always_inline]] inline uint32_t objectVectorPushProven(vexcore::ScriptObject* receiver, vexcore::Atom value) {
    return static_cast<vexcore::ObjectVectorObject*>(receiver)->pushOfElementType(value);
}
[[nodiscard, gnu::always_inline]] inline vexcore::Atom objectVectorShift(vexcore::ScriptObject* receiver) {
    return static_cast<vexcore::ObjectVectorObject*>(receiver)->shiftOfElement();
}

}  // namespace vexcore::aot::typed
