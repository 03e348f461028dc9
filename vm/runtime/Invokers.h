#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;
class MethodInfo;
class ResolvedSignature;

// The invoke entries the execution manager installs in prepared methods. Each takes the receiver in
// argv[0] and argc arguments in argv[1..argc], checks the count against the method's signature
// (ArgumentError #1063) and answers the method's result as an Atom.
class Invokers {
public:
    using Entry = Atom (*)(MethodEnv* env, int32_t argc, Atom* argv);

    // The interpreter invoker for a method: [initialiser of its traits][some parameter typed].
    [[nodiscard]] static Entry interpreterInvoker(MethodInfo* method);

    // Count check, then interpret.
    static Atom invokeInterpreted(MethodEnv* env, int32_t argc, Atom* argv);
    // Count check, coercion of the arguments to their declared types, then interpret.
    static Atom invokeInterpretedTyped(MethodEnv* env, int32_t argc, Atom* argv);
    // The initialiser forms: the receiver's declared slots get their default values first.
    static Atom invokeInterpretedInit(MethodEnv* env, int32_t argc, Atom* argv);
    static Atom invokeInterpretedInitTyped(MethodEnv* env, int32_t argc, Atom* argv);

    // The native argument bridge: count check and coercion of the declared arguments, then the
    // method's generated argument thunk (NativeMethodEntry::argumentThunk), which fills defaults,
    // unboxes, calls the handler and boxes its result.
    static Atom invokeNative(MethodEnv* env, int32_t argc, Atom* argv);

    // The invoke entry of an initialiser without a body: count check and the receiver's slots.
    static Atom invokeSlotInitialiser(MethodEnv* env, int32_t argc, Atom* argv);
    // The invoke entry of a native method without a handler: Error #1001.
    static Atom invokeNotImplemented(MethodEnv* env, int32_t argc, Atom* argv);

    // The argument count check alone (ArgumentError #1063 through the environment).
    static void checkArgumentCount(MethodEnv* env, int32_t argc);
    // argv[1..min(argc, parameter count)] coerced to the declared parameter types of signature, the
    // signature of env's method.
    static void coerceArguments(MethodEnv* env, const ResolvedSignature* signature, int32_t argc, Atom* argv);
};

}  // namespace vexcore
