/*
 * Builds the table of native handler addresses in the order of InlineNativeCalls.def, so that
 * NativeCall values index it.
 */
#include "vm/aot/AotNativeCalls.h"

#include "builtin_glue.h"

namespace vexcore::aot::typed {

const uintptr_t kNativeCallHandlers[] = {
#define LSAOTC_NATIVE_CALL(kind, handler, arity, fastPath, resultForm, parameterForm) \
    reinterpret_cast<uintptr_t>(&vexcore::handler),
#include "vm/format/InlineNativeCalls.def"
#undef LSAOTC_NATIVE_CALL
};

}  // namespace vexcore::aot::typed
