#include "vm/runtime/ActivationInitializers.h"

#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Invokers.h"

namespace vexcore {

bool isCompiledActivationInitializer(MethodInfo* method) {
    // Made from the pair table: compiled code, no body of the block, the init of activation traits.
    if (!method->isCompiled() || method->entryThunk() != nullptr) return false;
    Traits* declarer = method->declaringTraits();
    return declarer != nullptr && declarer->kind() == TraitsKind::kActivation && declarer->init() == method;
}

Atom invokeCompiledActivationInitializer(MethodEnv* env, int32_t argc, Atom* argv) {
    Invokers::checkArgumentCount(env, argc);
    if (!isObjectAtom(argv[0])) return kUndefinedAtom;
    const auto code = reinterpret_cast<Atom (*)(ScriptObject*, MethodEnv*)>(env->method()->nativeEntry().handler);
    return code(atomObject(argv[0]), env);
}

}  // namespace vexcore
