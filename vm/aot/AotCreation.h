#pragma once

// Entry points of compiled code that create objects whose shape it cannot know statically: array
// and object literals, rest and `arguments` arrays, function closures, classes, activations, catch
// scopes and type applications. Conventions as in AotFrames.h.
//
// Compiled code is never verified at run time, so the class and closure entry points record the
// scope types that the verifier records for interpreted code: from the run-time types of the
// frame's open scopes, scopes[0 .. scopeCount) (outermost first), the last withCount of which are
// `with` scopes. Types recorded once stay (classes are made once; closures of one function share
// them).

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class CallFrame;
class ClassClosure;
class FunctionObject;
class MethodEnv;
class ScriptObject;
class Traits;

// A new Array holding values[0 .. count) in order.
[[nodiscard]] ScriptObject* aotNewArray(CallFrame* frame, int32_t count, Atom* values);
// The rest parameter's Array of values[0 .. count) (values may be null when count is 0).
[[nodiscard]] ScriptObject* aotNewRestArray(MethodEnv* env, Atom* values, int32_t count);
// The `arguments` Array of argv[1 .. argc] (argv[0] is the receiver), with its not-enumerable
// "callee": the function object of a closure, else a method closure bound to argv[0].
[[nodiscard]] ScriptObject* aotCreateArguments(MethodEnv* env, Atom* argv, int32_t argc);
// A new Object from atomCount / 2 name, value pairs values[0], values[1], ...; a name given twice
// keeps its first value. TypeError #1009 for a name that is no non-null String.
[[nodiscard]] ScriptObject* aotNewObject(CallFrame* frame, int32_t atomCount, Atom* values);

// A new instance of the class, its slots zero, made by the class's creation procedure; a plain one
// leaves the class its recipe for making the next ones in place (ClassClosure::keepPlainInstanceRecipe).
[[nodiscard]] Atom aotNewInstanceOfAnyClass(ClassClosure* classObject);

// The class object of pool class classIndex over base (null for a class without base), capturing
// the open scopes; its static initialiser has run. VerifyError #1107 for an index without a class,
// #1108 for the wrong base class.
[[nodiscard]] ClassClosure* aotNewClass(MethodEnv* env, uint32_t classIndex, ClassClosure* base, int32_t scopeCount,
                                        int32_t withCount, Atom* scopes);
// A function closure of pool method methodIndex capturing the open scopes.
[[nodiscard]] FunctionObject* aotNewFunction(MethodEnv* env, uint32_t methodIndex, int32_t scopeCount,
                                             int32_t withCount, Atom* scopes);
// The running method's activation object, its slots initialised.
[[nodiscard]] ScriptObject* aotNewActivation(MethodEnv* env);
// The scope object of a catch block of catchTraits (aotResolveType): a plain Object for Object's
// instance traits, else an object with the one slot of the caught value.
[[nodiscard]] Atom aotNewCatchScope(CallFrame* frame, Traits* catchTraits);
// The type application args[0].<args[1 .. count)>; TypeError #1127 when args[0] is no object.
[[nodiscard]] Atom aotApplyType(CallFrame* frame, int32_t count, Atom* args);
// The instance traits of Vector.<element> (element null: Vector.<*>), made on first use as the
// verifier makes them for a declared type.
[[nodiscard]] Traits* aotVectorTypeFor(MethodEnv* env, Traits* element);

}  // namespace vexcore
