#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class String;

// What a dynamic property writer's output writes through: a name, then its value, in the format of
// the serialiser it is bound to. A null name raises TypeError 2007 naming "name".
class DynamicPropertySink {
public:
    virtual void writeDynamicProperty(String* name, Atom value) = 0;

protected:
    ~DynamicPropertySink() = default;
};

}  // namespace vexcore
