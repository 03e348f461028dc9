#include "tools/lsgluegen/runtime/GlueSupport.h"

#include "vm/core/MethodEnv.h"

// How glue code reaches the core of the running method (kept apart from the entries so that a
// test of the thunks can stand in for it without method environments).
namespace vexcore::glue {

VmCore* coreOf(MethodEnv* env) { return env->core(); }

String* constantString(MethodEnv* env, const char* utf8, int32_t length) {
    return env->core()->internStringUTF8(utf8, length, true);
}

}  // namespace vexcore::glue
