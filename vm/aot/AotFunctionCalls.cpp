#include "vm/aot/AotFunctionCalls.h"

#include <new>

namespace vexcore::aot::typed {

void prepareFunctionSite(FunctionCallSite& site, vexcore::MethodEnv* env, int32_t argc) {
    site.method = env->method();
    site.prepared = false;
    site.function = vexcore::kNoAtom;  // prepared for another method than the one it names
    // Only code that takes its receiver as the Atom itself: the receiver word needs no conversion.
    if (compiledCode(env) == 0) return;
    new (&site.call) vexcore::PreparedCompiledCall();
    vexcore::AotBridge::prepareCall(env, argc, site.call);
    if (site.call.wordCount == 0) return;
    const vexcore::ResolvedSignature* signature = env->resolvedSignature();
    for (int32_t i = 1; i <= argc; ++i) site.types[i] = signature->paramType(i);
    site.prepared = true;
}

}  // namespace vexcore::aot::typed
