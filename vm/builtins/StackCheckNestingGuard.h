#pragma once

#include "vm/core/RegexPattern.h"

namespace vexcore {

class InterpreterToplevel;
class VmCore;

// The core's stack check while a pattern compiles. Inside the library it only tells whether the
// check would fire (stack nearly exhausted, or an interrupt pending) and stops the compilation if
// so; after the library has returned the check itself runs, which throws the stack-overflow error
// or serves the interrupt and has the pattern compiled again.
class StackCheckNestingGuard final : public RegexNestingGuard {
public:
    StackCheckNestingGuard(VmCore& core, InterpreterToplevel* toplevel) : core_(core), toplevel_(toplevel) {}

    [[nodiscard]] bool allowDeeperNesting() noexcept override;
    [[nodiscard]] bool retryAfterStop() override;

private:
    VmCore& core_;
    InterpreterToplevel* toplevel_;
};

}  // namespace vexcore
