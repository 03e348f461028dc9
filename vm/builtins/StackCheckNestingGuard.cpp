#include "vm/builtins/StackCheckNestingGuard.h"

#include "vm/core/VmCore.h"

namespace vexcore {

bool StackCheckNestingGuard::allowDeeperNesting() noexcept {
    // The core's stack check without its throwing slow path.
    return !core_.isStackPastLimit() && !core_.interruptPending();
}

bool StackCheckNestingGuard::retryAfterStop() {
    core_.handleStackOverflowOrInterrupt(toplevel_);
    return true;
}

}  // namespace vexcore
