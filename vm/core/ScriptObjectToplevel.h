#pragma once

#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"

namespace vexcore {

class ClassClosureToplevel;
class ErrorClass;
class String;

// What script objects use of the toplevel their dispatch table names: the builtin error classes
// their operations throw, the call-by-binding of public methods that their default value uses, and
// the public property reads and writes of the length protocol. The toplevel implements it; until the
// toplevel exists, hosts and tests implement it themselves.
class ScriptObjectToplevel : public pelgc::GCObject {
public:
    [[nodiscard]] virtual ErrorClass& errorClass() = 0;
    [[nodiscard]] virtual ErrorClass& typeErrorClass() = 0;
    [[nodiscard]] virtual ErrorClass& referenceErrorClass() = 0;

    // Calls the public method `name` of receiver with no arguments (a failed lookup or a value that
    // is not a function throws as a property call does).
    virtual Atom callPublicMethod(Atom receiver, String* name) = 0;
    // Reads and writes the public property `name` of receiver through the normal property path.
    virtual Atom getPublicProperty(Atom receiver, String* name) = 0;
    virtual void setPublicProperty(Atom receiver, String* name, Atom value) = 0;

    // This toplevel as one that serves class objects, or null: the checked cast class objects make on
    // every construction, without the cost of a run-time type search.
    [[nodiscard]] virtual ClassClosureToplevel* asClassClosureToplevel() { return nullptr; }
};

}  // namespace vexcore
