/*
 * Answers each query by a fresh walk along the pointers of the environment passed in. No link is
 * tested for null on the way, so the environment must already have the method, pool, block
 * environment or scope chain that the query reads.
 */
#include "vm/core/MethodEnvFrameInfo.h"

#include "vm/core/BlockEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"

namespace vexcore {

MethodEnvFrameInfo& MethodEnvFrameInfo::instance() {
    // Constructed on the first call; the language makes that initialisation happen once even with
    // several threads.
    static MethodEnvFrameInfo info;
    return info;
}

MethodInfo* MethodEnvFrameInfo::method(const MethodEnv* env) { return env->method(); }

bool MethodEnvFrameInfo::isBuiltin(const MethodEnv* env) { return env->method()->hasFlag(MethodInfo::kBuiltinBlock); }

CodeContext* MethodEnvFrameInfo::codeContext(const MethodEnv* env) { return env->blockEnv()->codeContext(); }

int32_t MethodEnvFrameInfo::apiVersion(const MethodEnv* env) { return env->method()->pool()->apiVersion(); }

Namespace* MethodEnvFrameInfo::scopeDefaultXmlNamespace(const MethodEnv* env) {
    return env->scope()->defaultXmlNamespace();
}

InterpreterToplevel* MethodEnvFrameInfo::toplevel(const MethodEnv* env) { return env->interpreterToplevel(); }

String* MethodEnvFrameInfo::methodName(const MethodInfo* method) {
    // Naming builds (and caches) the display name on the method.
    return const_cast<MethodInfo*>(method)->getMethodName();
}

}  // namespace vexcore
