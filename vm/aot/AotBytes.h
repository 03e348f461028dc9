#pragma once

// The inline paths of compiled calls to ByteArray's word and position natives (ByteArrayCalls.def):
// no boxing of the receiver, the argument or the result, and the word read or written in place while
// it lies within the length. A receiver whose class binds the call's slot to anything else (a
// subclass's override) gets null from byteArrayOf and the ordinary call.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/Atom.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"

namespace vexcore::aot::typed {

enum class ByteArrayCall : uint8_t {
#define LSAOTC_BYTES_CALL(kind, handler, arity, fastPath, resultForm, parameterForm) kind,
#include "vm/format/ByteArrayCalls.def"
#undef LSAOTC_BYTES_CALL
};

// The handler of each call's native, by ByteArrayCall.
extern const uintptr_t kByteArrayCallHandlers[];

// The bytes of the receiver when callee (the receiver's binding of the call's slot) is the call's
// native itself, else null. The receiver is an object: callee came from its own table.
[[nodiscard]] inline vexcore::ByteArray* byteArrayOf(vexcore::MethodEnv* callee, ByteArrayCall call, vexcore::Atom receiver) {
    if (callee->method()->nativeEntry().handler != kByteArrayCallHandlers[static_cast<std::size_t>(call)]) return nullptr;
    return &static_cast<vexcore::ByteArrayObject*>(vexcore::atomObject(receiver))->array();
}

[[nodiscard]] inline double bytesReadFloat(vexcore::ByteArray& bytes) {
    return std::bit_cast<float>(bytes.readWord());
}
[[nodiscard]] inline int32_t bytesReadInt(vexcore::ByteArray& bytes) { return static_cast<int32_t>(bytes.readWord()); }
[[nodiscard]] inline uint32_t bytesReadUnsignedInt(vexcore::ByteArray& bytes) { return bytes.readWord(); }
inline void bytesWriteFloat(vexcore::ByteArray& bytes, double value) {
    bytes.writeWord(std::bit_cast<uint32_t>(static_cast<float>(value)));
}
inline void bytesWriteInt(vexcore::ByteArray& bytes, int32_t value) { bytes.writeWord(static_cast<uint32_t>(value)); }
inline void bytesWriteUnsignedInt(vexcore::ByteArray& bytes, uint32_t value) { bytes.writeWord(value); }
[[nodiscard]] inline uint32_t bytesPosition(vexcore::ByteArray& bytes) { return bytes.position(); }
inline void bytesSetPosition(vexcore::ByteArray& bytes, uint32_t position) { bytes.setPosition(position); }

}  // namespace vexcore::aot::typed
