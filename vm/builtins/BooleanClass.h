#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

// The class object of Boolean. Calling and constructing it give ECMA ToBoolean of the first
// argument (false without one); no object is made.
class BooleanClass final : public ClassClosure {
public:
    // Registers itself as its toplevel's Boolean class and gets a plain prototype.
    explicit BooleanClass(DispatchTable* classTable);

    Atom call(int32_t argc, Atom* argv) override;
    Atom construct(int32_t argc, Atom* argv) override;
};

}  // namespace vexcore
