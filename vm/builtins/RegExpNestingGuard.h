#pragma once

#include "vm/core/RegexPattern.h"

namespace vexcore {

class Toplevel;
class VmCore;

// The native-stack check while a pattern compiles. Inside the library it only tells whether the
// core's stack check would fire (stack nearly exhausted, or an interrupt pending) and stops the
// compilation if so; raiseIfStopped then runs the check itself outside the library, which throws
// the stack-overflow error or serves the interrupt.
class RegExpNestingGuard final : public RegexNestingGuard {
public:
    RegExpNestingGuard(VmCore& core, Toplevel* toplevel) : core_(core), toplevel_(toplevel) {}

    [[nodiscard]] bool allowDeeperNesting() noexcept override;
    // After a compilation the guard stopped: throws, or answers after serving an interrupt (the
    // caller then compiles again).
    void raiseStopped();

private:
    VmCore& core_;
    Toplevel* toplevel_;
};

}  // namespace vexcore
