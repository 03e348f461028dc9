// The natives of Error.

#include "builtin_glue.h"
#include <cstdint>

#include "vm/core/ErrorObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore {

String* Error_getStackTrace(MethodEnv* /*env*/, ErrorObject* self) { return self->getStackTrace(); }

// The class argument goes unused: the lookup needs just the index and the core of the calling
// environment.
String* Error_static_getErrorMessage(MethodEnv* env, ClassClosure* /*cls*/, int32_t index) {
    return env->core()->getErrorMessage(index);
}

}  // namespace vexcore
