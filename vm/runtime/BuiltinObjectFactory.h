#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class ClassClosure;
class MethodEnv;
class ScriptObject;

// Makes the instances of builtin classes that the toplevel hands out (arrays of values, bound
// methods) through their class objects, whose classes live above the runtime. The layer that knows
// those classes installs one implementation in each toplevel it makes (Toplevel::setObjectFactory).
class BuiltinObjectFactory {
public:
    virtual ~BuiltinObjectFactory() = default;

    // A new Array of count values (copied), made by arrayClass, the toplevel's Array class object.
    [[nodiscard]] virtual ScriptObject* newArray(ClassClosure* arrayClass, const Atom* values, uint32_t count) = 0;
    // The method closure of env bound to receiver, made by closureClass, the toplevel's MethodClosure
    // class object.
    [[nodiscard]] virtual ScriptObject* newMethodClosure(ClassClosure* closureClass, MethodEnv* env, Atom receiver) = 0;
};

}  // namespace vexcore
