#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class ScriptObject;
class String;
class Toplevel;
class VmCore;

// What a dynamic property writer's output writes through: a name, then its value, in the format of
// the serialiser it is bound to. A null name raises TypeError 2007 naming "name".
class DynamicPropertySink {
public:
    virtual void writeDynamicProperty(String* name, Atom value) = 0;

protected:
    ~DynamicPropertySink() = default;
};

// Lets ObjectEncoding.dynamicPropertyWriter write the object's dynamic properties through the sink;
// false when no writer is set (the serialiser then writes them itself).
bool writeChosenDynamicProperties(Toplevel& toplevel, ScriptObject* object, DynamicPropertySink& sink);

// Whether the value is a function or a method closure: serialisers write none as a value (undefined)
// or as a dynamic property (skipped).
[[nodiscard]] bool isFunctionAtom(VmCore& core, Atom value);

}  // namespace vexcore
