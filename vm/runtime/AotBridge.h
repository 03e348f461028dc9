#pragma once

#include <bit>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/runtime/AotThunk.h"
#include "vm/runtime/OneArgumentEntry.h"
#include "vm/core/Traits.h"
#include "vm/format/AotValueKind.h"
#include "vm/format/PreparedCallWords.h"

namespace vexcore {

class MethodEnv;
class MethodInfo;

// A compiled method's call prepared once for a native caller that makes many calls with one
// argument count, each argument already of its declared type (a sort's comparator): the thunk, the
// code and the native kind of every word and of the result, so that a call converts the Atoms and
// calls the code without looking anything up (AotBridge::prepareCall, PreparedInvocation).
struct PreparedCompiledCall {
    static constexpr int32_t kMaxWords = kPreparedCallWords;
    AotThunk thunk = nullptr;
    uintptr_t code = 0;
    int32_t wordCount = 0;  // the receiver and the parameters; 0: not prepared
    AotValueKind kinds[kMaxWords] = {};
    AotValueKind resultKind = AotValueKind::kAtom;
};

// The bridge by which the VM enters an ahead-of-time compiled method: the invoke entry (Atoms) and
// the implementation entry (64-bit words) of every method bound to compiled code. Both check the
// argument count, convert the arguments to the native forms of the declared types, fill in defaults,
// pass the rest or `arguments` vector and call the code through the method's argument thunk; the
// contract with the generated code (native signatures, thunks, the block record's thunk table) is
// in AotThunk.h.
class AotBridge {
public:
    // Makes a compiled method callable: the invoke entry below and the integer-class
    // implementation entry.
    static void install(MethodInfo* method);

    // The invoke entry: argv[0] the receiver, argv[1 .. argc] the arguments. An initialiser first
    // gives the receiver's declared slots their initial values. Then the count check
    // (ArgumentError #1063, before anything runs), the arguments coerced to their declared types,
    // missing optional ones filled with their defaults, all converted to their native form; the
    // result boxed by the declared return type.
    static Atom invoke(MethodEnv* env, int32_t argc, Atom* argv);
    // The same for code that takes its receiver as the Atom itself whatever its declared type (code
    // in which a function closure may run on any value that call and apply pass).
    static Atom invokeWithAtomReceiver(MethodEnv* env, int32_t argc, Atom* argv);

    // The implementation entry: args[0 .. argc] 64-bit words, the receiver and the declared
    // parameters in their native form, extra arguments as Atoms. Count check and defaults as
    // above; answers the raw result word (a Number's bits for a method returning Number).
    static uintptr_t invokeCompiled(MethodEnv* env, int32_t argc, uint32_t* args);
    // The same for callers that want a Number: the method's result converted by ToNumber unless it
    // is a Number already.
    static double invokeCompiledNumber(MethodEnv* env, int32_t argc, uint32_t* args);

    // Prepares the calls of env's method with argc arguments, when it is compiled, takes exactly argc
    // parameters (no defaults to fill in, no rest or `arguments`), is no initialiser and has few
    // enough of them; else leaves call unprepared (wordCount 0).
    static void prepareCall(MethodEnv* env, int32_t argc, PreparedCompiledCall& call);
    // A prepared call: argv[0] the receiver, argv[1 .. argc] arguments already of their declared
    // types (a coercion would leave each as it is); the result boxed by the declared return type.
    static Atom callPrepared(MethodEnv* env, const PreparedCompiledCall& call, const Atom* argv);
    // Whether a prepared call takes the receiver and two int parameters and answers an int, as a
    // numeric comparator does: callPreparedWithTwoInts makes it with nothing boxed.
    [[nodiscard]] static bool takesTwoInts(const PreparedCompiledCall& call) {
        return call.wordCount == 3 && call.kinds[1] == AotValueKind::kInt && call.kinds[2] == AotValueKind::kInt &&
               call.resultKind == AotValueKind::kInt;
    }
    // callPrepared of such a call with a receiver already of its type: the int it answers for a and b.
    static int32_t callPreparedWithTwoInts(MethodEnv* env, const PreparedCompiledCall& call, Atom receiver, int32_t a,
                                           int32_t b);

    // The native word of value for declared type (null: any): value is first coerced to the type
    // (TypeError #1034 when it cannot be) and keeps the coerced Atom. Values already of the type
    // convert without a call.
    [[nodiscard]] static uint64_t coercedWord(MethodEnv* env, Traits* type, Atom& value);

    // The direct entry of env's method for calls with one object argument (OneArgumentEntry.h), or
    // none when the method is not compiled or a generic call of it with one object would coerce,
    // fill in, box or check anything the direct call skips.
    [[nodiscard]] static OneArgumentEntry oneArgumentEntry(MethodEnv* env);

private:
    // The general case of coercedWord: coercion, then unboxing.
    [[nodiscard]] static uint64_t coerceToWord(MethodEnv* env, Traits* type, Atom& value);
};

inline uint64_t AotBridge::coercedWord(MethodEnv* env, Traits* type, Atom& value) {
    if (type == nullptr) return value;
    switch (type->builtinType()) {
        case BuiltinType::kInt:
        case BuiltinType::kUint:
            if (isNumberOfType(value, type)) return static_cast<uint32_t>(atomIntegerValue(value));
            break;
        case BuiltinType::kNumber:
            if (isNumberOfType(value, type)) return std::bit_cast<uint64_t>(numericAtomValue(value));
            break;
        case BuiltinType::kBoolean:
            if (isBooleanAtom(value)) return value == kTrueAtom ? 1 : 0;
            break;
        case BuiltinType::kString:
            if (isStringAtom(value)) return value & ~kAtomTagMask;
            break;
        default: break;
    }
    return coerceToWord(env, type, value);
}

}  // namespace vexcore
