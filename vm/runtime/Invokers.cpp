#include "vm/runtime/Invokers.h"

#include "vm/core/Interpreter.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Coercions.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The method's signature (resolved on first use) once argc has been checked against it.
ResolvedSignature* checkedSignature(MethodEnv* env, int32_t argc) {
    ResolvedSignature* signature = env->resolvedSignature();
    if (!signature->acceptsArgumentCount(argc)) env->throwArgumentCountError(argc);
    return signature;
}

// argv[first .. count] coerced to their declared types, argv[first] the first that changes: out of
// line, since the usual typed call passes every argument unchanged.
[[gnu::noinline]] void coerceChangedArguments(MethodEnv* env, const ResolvedSignature* signature, int32_t first,
                                              int32_t count, Atom* argv) {
    Toplevel* toplevel = env->toplevel();
    argv[first] = coerceArgument(toplevel, argv[first], signature->paramType(first));
    for (int32_t i = first + 1; i <= count; ++i) {
        // No type, or a value its coercion would keep (the usual typed argument): unchanged.
        if (signature->argumentPassesUnchanged(i, argv[i])) continue;
        argv[i] = coerceArgument(toplevel, argv[i], signature->paramType(i));
    }
}

// Invokers::coerceArguments inline in the invokers: the test that every argument already has its
// type (nothing to test for a call without arguments, a getter's) costs no call.
[[gnu::always_inline]] inline void coerceDeclaredArguments(MethodEnv* env, const ResolvedSignature* signature,
                                                           int32_t argc, Atom* argv) {
    const int32_t count = signature->declaredArgumentCount(argc);
    const int32_t first = signature->firstChangedArgument(argv, count);
    if (first <= count) [[unlikely]] coerceChangedArguments(env, signature, first, count, argv);
}

// The receiver's declared slots get their initial values (initialiser invocations only).
void initializeReceiverSlots(MethodEnv* env, Atom receiver) {
    Traits* traits = env->method()->declaringTraits();
    if (traits != nullptr && isObjectAtom(receiver)) traits->initializeSlots(atomObject(receiver), env->toplevel());
}

}  // namespace

Invokers::Entry Invokers::interpreterInvoker(MethodInfo* method) {
    const bool initialiser = method->isInitMethodOf();
    const bool typed = !method->hasFlag(MethodInfo::kAllParamsUntyped);
    if (initialiser) return typed ? &invokeInterpretedInitTyped : &invokeInterpretedInit;
    return typed ? &invokeInterpretedTyped : &invokeInterpreted;
}

void Invokers::checkArgumentCount(MethodEnv* env, int32_t argc) { (void)checkedSignature(env, argc); }

void Invokers::coerceArguments(MethodEnv* env, const ResolvedSignature* signature, int32_t argc, Atom* argv) {
    coerceDeclaredArguments(env, signature, argc, argv);
}

// The interpreter invokers fetch the signature once and hand it on.
Atom Invokers::invokeInterpreted(MethodEnv* env, int32_t argc, Atom* argv) {
    return interpret(env, checkedSignature(env, argc), argc, argv);
}

Atom Invokers::invokeInterpretedTyped(MethodEnv* env, int32_t argc, Atom* argv) {
    ResolvedSignature* signature = checkedSignature(env, argc);
    coerceDeclaredArguments(env, signature, argc, argv);
    return interpret(env, signature, argc, argv);
}

Atom Invokers::invokeInterpretedInit(MethodEnv* env, int32_t argc, Atom* argv) {
    initializeReceiverSlots(env, argv[0]);
    return interpret(env, checkedSignature(env, argc), argc, argv);
}

Atom Invokers::invokeInterpretedInitTyped(MethodEnv* env, int32_t argc, Atom* argv) {
    initializeReceiverSlots(env, argv[0]);
    ResolvedSignature* signature = checkedSignature(env, argc);
    coerceDeclaredArguments(env, signature, argc, argv);
    return interpret(env, signature, argc, argv);
}

Atom Invokers::invokeNative(MethodEnv* env, int32_t argc, Atom* argv) {
    coerceDeclaredArguments(env, checkedSignature(env, argc), argc, argv);
    // The method's generated argument thunk.
    const auto thunk = reinterpret_cast<Entry>(env->method()->entryThunk());
    return thunk(env, argc, argv);
}

Atom Invokers::invokeSlotInitialiser(MethodEnv* env, int32_t argc, Atom* argv) {
    initializeReceiverSlots(env, argv[0]);
    checkArgumentCount(env, argc);
    return kUndefinedAtom;
}

Atom Invokers::invokeNotImplemented(MethodEnv* env, int32_t /*argc*/, Atom* /*argv*/) {
    env->toplevel()->throwError(ErrorId::NotImplemented, env->method()->getMethodName());
}

}  // namespace vexcore
