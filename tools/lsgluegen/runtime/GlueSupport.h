#pragma once

// What generated glue code calls: unboxing of the (already coerced) script arguments into the
// handlers' C++ forms, boxing of their results, constant strings of default values, the sizes of
// native classes for the class table, the shared not-implemented entry and the default class
// creation procedures.

#include <cstdint>
#include <type_traits>

#include "vm/core/Atom.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/VmCore.h"

namespace vexcore {

class DispatchTable;
class MethodEnv;
class Namespace;
class String;

namespace glue {

// The core of the running method.
[[nodiscard]] VmCore* coreOf(MethodEnv* env);

// ---- Arguments ------------------------------------------------------------------------------------
// The invoker has coerced each declared argument to its type already; the slow paths convert
// whatever else arrives, so a thunk never misreads a value.

[[nodiscard]] inline int32_t intArg(MethodEnv* env, Atom value) {
    return isIntegerAtom(value) ? static_cast<int32_t>(atomIntegerValue(value)) : coreOf(env)->atomToInt32(value);
}
[[nodiscard]] inline uint32_t uintArg(MethodEnv* env, Atom value) {
    return isIntegerAtom(value) ? static_cast<uint32_t>(atomIntegerValue(value)) : coreOf(env)->toUInt32(value);
}
[[nodiscard]] inline double numberArg(MethodEnv* env, Atom value) {
    return isNumericAtom(value) ? numericAtomValue(value) : coreOf(env)->atomToNumber(value);
}
[[nodiscard]] inline bool booleanArg(Atom value) {
    return isBooleanAtom(value) ? atomBooleanValue(value) : VmCore::atomToBoolean(value);
}
// null and undefined give a null String.
[[nodiscard]] inline String* stringArg(MethodEnv* env, Atom value) {
    return isStringAtom(value) ? atomString(value) : coreOf(env)->atomToStringOrNull(value);
}
[[nodiscard]] inline Namespace* namespaceArg(Atom value) {
    return isNamespaceAtom(value) ? atomNamespace(value) : nullptr;
}
// The receiver as its native class (complete type: the conversion is checked by the compiler).
template <typename T>
[[nodiscard]] T* objectArg(Atom value) {
    return static_cast<T*>(atomObject(value));
}
// The receiver as a class whose header the glue does not see; it must derive singly from
// ScriptObject, so the object's address is the class's.
template <typename T>
[[nodiscard]] T* opaqueObjectArg(Atom value) {
    return static_cast<T*>(static_cast<void*>(atomObject(value)));
}

// ---- Results --------------------------------------------------------------------------------------

[[nodiscard]] inline Atom numberResult(MethodEnv* env, double value) { return coreOf(env)->doubleToAtom(value); }

// ---- Default values -------------------------------------------------------------------------------

// The interned constant string of a default value (UTF-8 bytes).
[[nodiscard]] String* constantString(MethodEnv* env, const char* utf8, int32_t length);
[[nodiscard]] inline Atom numberAtom(MethodEnv* env, double value) { return coreOf(env)->doubleToAtom(value); }

// ---- The class table ------------------------------------------------------------------------------

// The size of a native class object, when T is one (0: the defaults).
template <typename T>
[[nodiscard]] constexpr uint16_t classObjectSize() {
    if constexpr (std::is_base_of_v<ClassClosure, T>) {
        static_assert(sizeof(T) <= UINT16_MAX, "a class object fits the class table's size field");
        return static_cast<uint16_t>(sizeof(T));
    }
    return 0;
}
// The size of a native instance, when T is a script object other than the plain one (0: derived
// from the base).
template <typename T>
[[nodiscard]] constexpr uint16_t instanceObjectSize() {
    if constexpr (std::is_base_of_v<ScriptObject, T> && !std::is_same_v<ScriptObject, T>) {
        static_assert(sizeof(T) <= UINT16_MAX, "an instance fits the class table's size field");
        return static_cast<uint16_t>(sizeof(T));
    }
    return 0;
}

// ---- Entries of natives that are not written ------------------------------------------------------

// The handler and thunk of every native without a written handler: Error #1001 "The method %1 is
// not implemented." naming the method.
Atom notImplemented(MethodEnv* env, int32_t argc, Atom* argv);

// The class objects of native classes without a written creation procedure: a plain class object
// (the creation procedure inherited from the base, a new empty Object as prototype) ...
ClassClosure* createPlainClass(DispatchTable* classTable);
// ... and, for classes script code may not construct, one whose instances cannot be made
// (ArgumentError #2012 on `new`).
ClassClosure* createNotInstantiableClass(DispatchTable* classTable);
// A class object whose instances createInstance makes, with a new empty Object as prototype: what
// the generated procedure of a class with create="instance" returns.
ClassClosure* createInstanceClass(DispatchTable* classTable, ClassClosure::CreateInstanceProc createInstance);

}  // namespace glue
}  // namespace vexcore
