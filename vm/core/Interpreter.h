#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;
class ResolvedSignature;

// Runs the verified bytecode body of env's method and answers its result, coerced to the declared
// return type. argv[0] is the receiver and argv[1..argc] the arguments, already counted and coerced
// by one of the interpreter invokers or by a prepared invocation doing their work (the only
// callers). The activation pushes a CallFrame for the method, keeps the offset of the current
// instruction for the exception handler search, and polls for interrupts on backward branches. Under
// the core's "interp" verbose word every instruction is traced to the core console.
Atom interpret(MethodEnv* env, int32_t argc, Atom* argv);
// The same with the method's signature already at hand (the invokers fetched it for their checks).
Atom interpret(MethodEnv* env, ResolvedSignature* signature, int32_t argc, Atom* argv);

}  // namespace vexcore
