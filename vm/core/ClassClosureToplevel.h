#pragma once

#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/core/ScriptObjectToplevel.h"

namespace vexcore {

class ClassClosure;
class MethodEnv;
class ScriptObject;
class Traits;

// What class objects use of the toplevel their dispatch table names, beyond what every script object
// uses: the error classes of their own throws, the Object class's services (its prototype, new plain
// objects), the runtime's coercion to a type, the registry of the Class class object, and the call of
// a method environment (the constructor and initialiser bodies). The toplevel implements it.
class ClassClosureToplevel : public ScriptObjectToplevel {
public:
    [[nodiscard]] ClassClosureToplevel* asClassClosureToplevel() final { return this; }
    [[nodiscard]] virtual ErrorClass& argumentErrorClass() = 0;
    [[nodiscard]] virtual ErrorClass& verifyErrorClass() = 0;

    // The prototype object of the toplevel's Object class.
    [[nodiscard]] virtual ScriptObject* objectPrototype() = 0;
    // A new empty Object.
    [[nodiscard]] virtual ScriptObject* newObject() = 0;
    // The value converted to type, or TypeError #1034.
    virtual Atom coerceToType(Atom value, Traits* type) = 0;
    // Remembers the class object of Class.
    virtual void setClassClass(ClassClosure* classClass) = 0;
    // Calls env with argc arguments after the receiver argv[0] through its invoke entry.
    virtual Atom invoke(MethodEnv* env, int32_t argc, Atom* argv) = 0;
};

}  // namespace vexcore
