#pragma once

// The contract between the VM and the code the ahead-of-time translator generates for one block.
//
// 1. A compiled method is a C++ function with the native signature of its declaration:
//
//        Result f(Receiver self, P1 a1, ..., Pn an, [Atom* rest, int32_t restCount,] MethodEnv* env)
//
//    Native forms by declared type (AotValue.h): int -> int32_t, uint -> uint32_t, Boolean -> bool,
//    Number -> double, String -> String*, Namespace -> Namespace*, a class type -> the untagged object
//    pointer, `*`, Object and no type -> Atom. A void method returns the undefined Atom. The receiver
//    is typed like a parameter by the declaring type (a class's or a script's methods: the object
//    pointer), except that a function closure, which Function.call and apply may run on any value,
//    takes it as an Atom. The pair (rest, restCount) is there when the method takes `...rest` or uses `arguments`:
//    - `...rest`: the arguments after the declared ones as Atoms (null and 0 when there are none);
//      the body makes its Array with aotNewRestArray(env, rest, restCount);
//    - `arguments` (and the methods the block record marks): the whole vector, rest[0] the receiver
//      and rest[1 .. restCount] every argument as an Atom; the body makes the object with
//      aotCreateArguments(env, rest, restCount).
//    The vector lives only during the call. The body follows the frame protocol of AotFrames.h:
//    aotCheckStack first (stack limit, pending interrupt), then its frame declared linked
//    (`CallFrame frame(vm, env)`), aotPollInterrupt(env) on every loop back edge, aotExitMethod before
//    every normal return. A frameless body (no call, no loop) links no frame; the function reached by
//    its address still checks the stack first.
//
// 2. The VM calls a method with Atoms or with an area of 64-bit words; portable C++ cannot call a
//    signature known only at run time, so for every distinct native signature the translator emits
//    one thunk of type AotThunk. Binding a method to compiled code stores its code address and its
//    thunk in the MethodInfo (MethodInfo::bindCompiledCode(code, thunk), then AotBridge::install).
//    By the time a thunk runs, the bridge (AotBridge.h) has checked the argument count
//    (ArgumentError #1063), coerced every argument to its declared type, filled missing optional
//    parameters with their defaults and built the rest pair; args[0] is the receiver and
//    args[1 .. n] the declared parameters, each one word in its native form. The thunk calls the
//    code and answers the result as one word (aotArg and aotWordOf below convert):
//
//        uint64_t aotThunk_I_O_ID(uintptr_t code, MethodEnv* env, const uint64_t* args, Atom*, int32_t) {
//            const auto f = reinterpret_cast<int32_t (*)(ScriptObject*, int32_t, double, MethodEnv*)>(code);
//            return aotWordOf(f(aotArg<ScriptObject*>(args, 0), aotArg<int32_t>(args, 1),
//                               aotArg<double>(args, 2), env));
//        }
//
//    The C++ compiler places register and stack arguments by the platform's own convention, so any
//    number of integer and floating-point parameters passes.

#include <bit>
#include <cstdint>
#include <type_traits>

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;

// The argument thunk of one native signature (see above).
using AotThunk = uint64_t (*)(uintptr_t code, MethodEnv* env, const uint64_t* args, Atom* rest, int32_t restCount);

// Word index of args in the native form T: int32_t, uint32_t, bool, double, Atom or a pointer.
template <typename T>
[[nodiscard]] inline T aotArg(const uint64_t* args, int32_t index) {
    const uint64_t word = args[index];
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(word));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(word);
    } else if constexpr (std::is_same_v<T, bool>) {
        return static_cast<uint32_t>(word) != 0;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return static_cast<int32_t>(static_cast<uint32_t>(word));
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        return static_cast<uint32_t>(word);
    } else {
        static_assert(std::is_same_v<T, Atom>, "native forms are int32_t, uint32_t, bool, double, Atom or pointers");
        return word;
    }
}

// The word of a native result (the inverse of aotArg).
[[nodiscard]] inline uint64_t aotWordOf(int32_t value) { return static_cast<uint32_t>(value); }
[[nodiscard]] inline uint64_t aotWordOf(uint32_t value) { return value; }
[[nodiscard]] inline uint64_t aotWordOf(bool value) { return value ? 1 : 0; }
[[nodiscard]] inline uint64_t aotWordOf(double value) { return std::bit_cast<uint64_t>(value); }
[[nodiscard]] inline uint64_t aotWordOf(Atom value) { return value; }
template <typename T>
[[nodiscard]] inline uint64_t aotWordOf(T* value) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
}

}  // namespace vexcore
