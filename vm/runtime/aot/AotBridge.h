#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;
class MethodInfo;

// The bridge by which the VM enters an ahead-of-time compiled method.
//
// A compiled method is an ordinary C++ function with the native signature of its declaration:
//
//     Result fn(Receiver self, Param1 a1, ..., ParamN aN, [Atom* rest, int32_t restCount,] MethodEnv* env)
//
// each value in the native form of its declared type (AotValue.h: int32_t, uint32_t, bool, double,
// String*, Namespace*, class-typed objects as their untagged ScriptObject subclass pointer, `*` and
// Object as Atom; a void method returns the undefined Atom). The rest pair is present when the
// method takes a rest parameter or uses `arguments`: for a rest parameter the extra arguments
// (null, 0 when there are none), for `arguments` the whole vector with the receiver at [0] and the
// argument count (compiled code makes its arrays from them with aotNewRestArray and
// aotCreateArguments; the vector lives only during the call).
//
// The VM calls methods with Atoms (the invoke entry) or with an argument area of 64-bit words
// (the implementation entry). No portable C++ can call a function whose signature is known only
// at run time, so the translator generates one thunk per distinct native signature:
//
//     uint64_t thunk_i_dA(uintptr_t code, MethodEnv* env, const uint64_t* args, Atom* rest, int32_t restCount) {
//         const auto fn = reinterpret_cast<int32_t (*)(Atom, double, Atom, MethodEnv*)>(code);
//         return static_cast<uint32_t>(fn(args[0], AotValue::toDouble(args[1]), args[2], env));
//     }
//
// args[0] is the receiver and args[1 .. N] the declared parameters in their native form; the
// result comes back as one word in the native form of the declared return type. A compiled
// method's MethodInfo keeps its code address in its native entry and its thunk in its
// body-position word (binding stores the compiled-block record's thunk for the method there).
class AotBridge {
public:
    using Thunk = uint64_t (*)(uintptr_t code, MethodEnv* env, const uint64_t* args, Atom* rest, int32_t restCount);

    // Makes a compiled method callable: the invoke entry below and the integer-class
    // implementation entry.
    static void install(MethodInfo* method);

    // The invoke entry: argv[0] the receiver, argv[1 .. argc] the arguments. An initialiser first
    // gives the receiver's declared slots their initial values. Then the count check
    // (ArgumentError #1063, before anything runs), the arguments coerced to their declared types,
    // missing optional ones filled with their defaults, all converted to their native form; the
    // result boxed by the declared return type.
    static Atom invoke(MethodEnv* env, int32_t argc, Atom* argv);

    // The implementation entry: args[0 .. argc] 64-bit words, the receiver and the declared
    // parameters in their native form, extra arguments as Atoms. Count check and defaults as
    // above; answers the raw result word (a Number's bits for a method returning Number).
    static uintptr_t invokeCompiled(MethodEnv* env, int32_t argc, uint32_t* args);
    // The same for callers that want a Number: the method's result converted by ToNumber unless it
    // is a Number already.
    static double invokeCompiledNumber(MethodEnv* env, int32_t argc, uint32_t* args);
};

}  // namespace vexcore
