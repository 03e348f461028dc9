#include "vm/aot/AotFunctionCalls.h"

namespace vexcore::aot::typed {

bool prepareFunctionSite(FunctionCallSite& site, vexcore::MethodEnv* env, int32_t argc) {
    site.method = nullptr;
    // Only code that takes its receiver as the Atom itself: the receiver word needs no conversion.
    if (compiledCode(env) == 0) return false;
    vexcore::AotBridge::prepareCall(env, argc, site.call);
    if (site.call.wordCount == 0) return false;
    const vexcore::ResolvedSignature* signature = env->resolvedSignature();
    for (int32_t i = 1; i <= argc; ++i) site.types[i] = signature->paramType(i);
    site.method = env->method();
    return true;
}

}  // namespace vexcore::aot::typed
