#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class FunctionObject;

// The class object of Function. Made while the builtin classes are set up: it registers itself with
// its toplevel, makes Function.prototype an empty function delegating to Object.prototype, then lets
// the Object class finish its own set-up.
class FunctionClass final : public ClassClosure {
public:
    explicit FunctionClass(DispatchTable* classTable);

    // A new function whose body does nothing and returns undefined.
    [[nodiscard]] FunctionObject* createEmptyFunction();

    // `new Function()`: an empty function; with any argument EvalError #1066.
    Atom construct(int32_t argc, Atom* argv) override;
    // Function(...) called as a function: the same as construct.
    Atom call(int32_t argc, Atom* argv) override;
};

}  // namespace vexcore
