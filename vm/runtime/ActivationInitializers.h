#pragma once

// Activation objects whose slot initialiser is compiled code: the initialiser a compiled block's pair
// table gives a method's activation (MethodInfo::adoptCompiledActivationInitializer) stores the slots'
// initial values itself, so it is entered without the traits' slot initialiser that every other
// initialiser invocation runs first.

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;
class MethodInfo;

// Whether method is an activation's slot initialiser bound to compiled code.
[[nodiscard]] bool isCompiledActivationInitializer(MethodInfo* method);

// Its invoke entry: argv[0] the activation, no arguments (ArgumentError #1063 otherwise); calls the
// compiled code, `Atom code(ScriptObject* activation, MethodEnv* env)`.
Atom invokeCompiledActivationInitializer(MethodEnv* env, int32_t argc, Atom* argv);

}  // namespace vexcore
