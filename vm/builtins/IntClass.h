#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

// The class object of int. Calling and constructing it give ECMA ToInt32 of the first argument
// (0 without one); no object is made.
class IntClass final : public ClassClosure {
public:
    // Gets a plain prototype.
    explicit IntClass(DispatchTable* classTable);

    Atom call(int32_t argc, Atom* argv) override;
    Atom construct(int32_t argc, Atom* argv) override;
};

}  // namespace vexcore
