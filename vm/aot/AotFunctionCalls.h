#pragma once

// Calls of a Function value in typed compiled code: the Function a class's variable holds (a
// callproperty the verifier bound to a slot), and a call instruction's function (a local closure).
// Each site keeps, in a local of the caller, the last callee it prepared: a compiled method (through
// a strong method closure, on its bound receiver) or a compiled function closure (on the call's
// receiver, the global object for null and undefined), with its thunk, code and the native kind of
// every parameter, and the last Function value that took the call (the same value again is known at
// one compare). A call whose callee is that method again, whose argument count is its parameter
// count and whose arguments each convert to their parameter's native form without running code (and
// without a coercion that would change them), converts them in place and calls the code through its
// thunk; every other call (a value that is no such function, a weak closure, another count, an
// argument the parameter's type would coerce) takes the general call, which checks and reports
// everything as the interpreter does.

#include <cstdint>

#include "vm/aot/AotNumberSums.h"
#include "vm/aot/AotTyped.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/core/FunctionObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/AotBridge.h"
#include "vm/runtime/AotValue.h"

namespace vexcore::aot::typed {

// A site's cache, a local of the caller: made on every entry of the method, so only the method and
// the function are set then (null, which no callee's method equals, and kNoAtom, which no value of
// the script is: undefined and null are called too, and take the general call); the rest is written
// when a callee is prepared.
struct FunctionCallSite {
    static constexpr int32_t kMaxWords = vexcore::PreparedCompiledCall::kMaxWords;
    FunctionCallSite() {}
    const vexcore::MethodInfo* method = nullptr;  // the last callee's method, prepared or not
    bool prepared;                                // whether that method takes the call prepared
    // The last Function value that took the call prepared, with what a call of it runs on: a
    // function's environment never changes, nor does a strong method closure's receiver, and the
    // site keeps the value alive (the collector scans the native stack it is on), so a call of the
    // same value again reads neither. The receiver: the closure's own, else the function's global
    // object, which stands for a null or undefined receiver.
    vexcore::Atom function = vexcore::kNoAtom;
    vexcore::Atom receiver;
    bool bound;  // a method closure: its receiver whatever the call's
    union {
        vexcore::PreparedCompiledCall call;  // made by prepareFunctionSite
    };
    // The declared type of each parameter (null for `*`): an Object parameter coerces undefined, a
    // class-typed one checks the value's class.
    vexcore::Traits* types[kMaxWords];
    // The current call's environment.
    vexcore::MethodEnv* env;
};

// Prepares site for env's method called with argc arguments (site.prepared false when it does not
// take them as a prepared call, so that later calls of it go the general way at once); the function
// the site kept is forgotten.
void prepareFunctionSite(FunctionCallSite& site, vexcore::MethodEnv* env, int32_t argc);

// Makes function the value site calls, when it is a prepared callee of the site (prepared here on a
// change of method); false for a call that takes the general path.
[[nodiscard]] inline bool noteFunctionCallee(FunctionCallSite& site, vexcore::Atom function, int32_t argc) {
    if (!vexcore::isObjectAtom(function) || vexcore::isNullOrUndefinedAtom(function)) return false;
    vexcore::ScriptObject* object = vexcore::atomObject(function);
    vexcore::FunctionObject* closure = object->asFunction();
    if (closure == nullptr) return false;
    // A weak method closure has no environment of its own here: it may lose its receiver between calls.
    vexcore::MethodEnv* env = closure->callEnv();
    if (env == nullptr) return false;
    vexcore::MethodInfo* method = env->method();
    vexcore::MethodClosure* bound = closure->asMethodClosure();
    if (bound == nullptr && !method->isFunctionClosure()) return false;
    if (method != site.method) [[unlikely]] prepareFunctionSite(site, env, argc);
    if (!site.prepared) return false;
    site.function = function;
    site.bound = bound != nullptr;
    site.receiver = bound != nullptr ? bound->savedReceiver() : env->scope()->scope(0);
    site.env = env;
    return true;
}

// The callee of function called on thisArg with argc arguments, when it is a prepared callee of the
// site: the environment is in site.env and the receiver in words[0]; false for a call that takes the
// general path.
[[nodiscard]] inline bool functionCallee(FunctionCallSite& site, vexcore::Atom function, vexcore::Atom thisArg,
                                         int32_t argc, uint64_t* words) {
    if (function != site.function && !noteFunctionCallee(site, function, argc)) [[unlikely]] return false;
    words[0] = site.bound || vexcore::isNullOrUndefinedAtom(thisArg) ? site.receiver : thisArg;
    return true;
}

// Argument i (from 1) of the prepared call into words[i], in its parameter's native form: false when
// the general call's coercion would run code or change the value (the call then takes that path).
[[nodiscard]] inline bool functionArgument(const FunctionCallSite& site, int32_t i, double value, uint64_t* words) {
    switch (site.call.kinds[i]) {
        case vexcore::AotValueKind::kNumber: words[i] = std::bit_cast<uint64_t>(value); return true;
        case vexcore::AotValueKind::kInt: words[i] = static_cast<uint32_t>(numberToInt(value)); return true;
        case vexcore::AotValueKind::kUint: words[i] = numberToUint(value); return true;
        case vexcore::AotValueKind::kBoolean: words[i] = numberToBoolean(value) ? 1 : 0; return true;
        default: return false;
    }
}
[[nodiscard]] inline bool functionArgument(const FunctionCallSite& site, int32_t i, int32_t value, uint64_t* words) {
    switch (site.call.kinds[i]) {
        case vexcore::AotValueKind::kNumber: words[i] = std::bit_cast<uint64_t>(static_cast<double>(value)); return true;
        case vexcore::AotValueKind::kInt:
        case vexcore::AotValueKind::kUint: words[i] = static_cast<uint32_t>(value); return true;
        case vexcore::AotValueKind::kBoolean: words[i] = value != 0 ? 1 : 0; return true;
        default: return false;
    }
}
[[nodiscard]] inline bool functionArgument(const FunctionCallSite& site, int32_t i, uint32_t value, uint64_t* words) {
    switch (site.call.kinds[i]) {
        case vexcore::AotValueKind::kNumber: words[i] = std::bit_cast<uint64_t>(static_cast<double>(value)); return true;
        case vexcore::AotValueKind::kInt:
        case vexcore::AotValueKind::kUint: words[i] = value; return true;
        case vexcore::AotValueKind::kBoolean: words[i] = value != 0 ? 1 : 0; return true;
        default: return false;
    }
}
[[nodiscard]] inline bool functionArgument(const FunctionCallSite& site, int32_t i, bool value, uint64_t* words) {
    if (site.call.kinds[i] != vexcore::AotValueKind::kBoolean) return false;
    words[i] = value ? 1 : 0;
    return true;
}
[[nodiscard]] inline bool functionArgument(const FunctionCallSite& site, int32_t i, vexcore::Atom value, uint64_t* words) {
    switch (site.call.kinds[i]) {
        case vexcore::AotValueKind::kAtom:
            // `*` takes any value; Object any but undefined, which it coerces to null.
            words[i] = value;
            return site.types[i] == nullptr || value != vexcore::kUndefinedAtom;
        case vexcore::AotValueKind::kObject: {
            // An object of the parameter's class (or a subclass), or null, passes as its pointer.
            if (value == vexcore::kNullObjectAtom) {
                words[i] = 0;
                return true;
            }
            if (!vexcore::isObjectAtom(value)) return false;
            vexcore::ScriptObject* object = vexcore::atomObject(value);
            vexcore::Traits* traits = object->traits();
            if (traits != site.types[i] && !vexcore::Traits::isSubtypeOf(traits, site.types[i])) return false;
            words[i] = reinterpret_cast<uintptr_t>(object);
            return true;
        }
        case vexcore::AotValueKind::kNumber:
            if (vexcore::isIntegerAtom(value)) {
                words[i] = std::bit_cast<uint64_t>(static_cast<double>(vexcore::atomIntegerValue(value)));
                return true;
            }
            if (!vexcore::isDoubleAtom(value)) return false;
            words[i] = std::bit_cast<uint64_t>(vexcore::atomDouble(value));
            return true;
        case vexcore::AotValueKind::kInt:
        case vexcore::AotValueKind::kUint:
            if (!vexcore::isIntegerAtom(value)) return false;
            words[i] = static_cast<uint32_t>(vexcore::atomIntegerValue(value));
            return true;
        case vexcore::AotValueKind::kBoolean:
            if (!vexcore::isBooleanAtom(value)) return false;
            words[i] = value == vexcore::kTrueAtom ? 1 : 0;
            return true;
        case vexcore::AotValueKind::kString:
            if (vexcore::isNullOrUndefinedAtom(value)) {
                words[i] = 0;
                return value == vexcore::kNullObjectAtom;
            }
            if (!vexcore::isStringAtom(value)) return false;
            words[i] = value & ~vexcore::kAtomTagMask;
            return true;
        default: return false;
    }
}

// The prepared call with its words: the callee's result as its declared type boxes it.
[[nodiscard]] inline vexcore::Atom callFunction(MethodState& st, const FunctionCallSite& site, const uint64_t* words) {
    const uint64_t result = site.call.thunk(site.call.code, site.env, words, nullptr, 0);
    switch (site.call.resultKind) {
        case vexcore::AotValueKind::kNumber: return boxNumber(st, std::bit_cast<double>(result));
        case vexcore::AotValueKind::kInt: return boxInt(static_cast<int32_t>(static_cast<uint32_t>(result)));
        case vexcore::AotValueKind::kUint: return boxUint(static_cast<uint32_t>(result));
        case vexcore::AotValueKind::kBoolean: return boxBoolean(result != 0);
        case vexcore::AotValueKind::kAtom: return result;
        case vexcore::AotValueKind::kObject: return taggedObject(result);
        default: return vexcore::AotValue::box(*st.core, site.call.resultKind, result);
    }
}

// The same for a result the caller converts to a Number at once: a Number result stays a double.
[[nodiscard]] inline double callFunctionNumber(MethodState& st, const FunctionCallSite& site, const uint64_t* words) {
    if (site.call.resultKind == vexcore::AotValueKind::kNumber) {
        return std::bit_cast<double>(site.call.thunk(site.call.code, site.env, words, nullptr, 0));
    }
    return unboxNumber(st, callFunction(st, site, words));
}

// x plus the call's result, converted to a Number at once: a Number result adds as a double.
[[nodiscard]] inline double numberPlusFunction(MethodState& st, double x, const FunctionCallSite& site, const uint64_t* words) {
    if (site.call.resultKind == vexcore::AotValueKind::kNumber) {
        return x + std::bit_cast<double>(site.call.thunk(site.call.code, site.env, words, nullptr, 0));
    }
    return numberPlusAtom(st, x, callFunction(st, site, words));
}

// The same for a call whose result nobody reads: nothing is boxed.
inline void callFunctionDropped(const FunctionCallSite& site, const uint64_t* words) {
    (void)site.call.thunk(site.call.code, site.env, words, nullptr, 0);
}

}  // namespace vexcore::aot::typed
