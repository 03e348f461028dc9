/*
 * Expands ByteArrayCalls.def into handler addresses, in the same row order as ByteArrayCall, whose
 * values index this table.
 */
#include "vm/aot/AotBytes.h"

#include "builtin_glue.h"

namespace vexcore::aot::typed {

const uintptr_t kByteArrayCallHandlers[] = {
#define LSAOTC_BYTES_CALL(kind, handler, arity, fastPath, resultForm, parameterForm) \
    reinterpret_cast<uintptr_t>(&vexcore::handler),
#include "vm/format/ByteArrayCalls.def"
#undef LSAOTC_BYTES_CALL
};

}  // namespace vexcore::aot::typed
