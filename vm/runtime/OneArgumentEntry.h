#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/format/AotValueKind.h"
#include "vm/runtime/AotThunk.h"

namespace vexcore {

class MethodEnv;

// The direct way into a compiled method for the calls with one object argument that the engine makes
// over and over (event listeners). Found once per function (AotBridge::oneArgumentEntry), it hands the
// receiver and the argument in their native forms straight to the method's argument thunk, without
// the generic path's call vector, count check, coercion and result boxing. Only methods for which
// those steps change nothing have one: compiled code entered through the bridge, exactly one declared
// parameter that is untyped, Object or of a class type, no `arguments` vector, not an initialiser.
//
// A function's environment and its method's entries do not change once the function exists, and the
// environment lives as long as the function (a method closure's, that of its receiver's class, as long
// as the receiver): an entry found for a function stays good for as long as the function lives.
class OneArgumentEntry {
public:
    // No direct entry: calls go the generic way.
    OneArgumentEntry() = default;
    OneArgumentEntry(MethodEnv* env, AotThunk thunk, uintptr_t code, AotValueKind receiverKind, Traits* parameterType)
        : env_(env), thunk_(thunk), code_(code), parameterType_(parameterType), receiverKind_(receiverKind) {}

    [[nodiscard]] bool exists() const { return thunk_ != nullptr; }
    // Whether argument is of the parameter's type as it is (an argument that is not would be coerced
    // or refused by the generic path). The parameter type lives as long as the function's method.
    [[nodiscard]] bool accepts(ScriptObject& argument) const {
        return parameterType_ == nullptr || Traits::isSubtypeOf(argument.traits(), parameterType_);
    }
    // Runs the method on receiver with argument, which accepts() let through, after the engine's
    // timing jitter like ScriptObject::callTimed. The result is dropped.
    void callTimed(Atom receiver, ScriptObject& argument) const;

private:
    // The environment the entry was found for.
    MethodEnv* env_ = nullptr;
    AotThunk thunk_ = nullptr;
    uintptr_t code_ = 0;
    // The class of a parameter that takes an untagged object pointer; null for an untyped or Object
    // parameter, which takes any object as its Atom.
    Traits* parameterType_ = nullptr;
    AotValueKind receiverKind_ = AotValueKind::kAtom;
};

}  // namespace vexcore
