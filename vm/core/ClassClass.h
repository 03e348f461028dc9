#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

// The class object of the class Class: registers itself with its toplevel, and refuses `new`.
class ClassClass final : public ClassClosure {
public:
    explicit ClassClass(DispatchTable* classTable);

    // TypeError #1115 naming "Class$".
    Atom construct(int32_t argc, Atom* argv) override;
};

// The native creation of Class's class object: the object over its class table, with a plain
// prototype.
ClassClosure* Class_createClass(DispatchTable* classTable);

}  // namespace vexcore
