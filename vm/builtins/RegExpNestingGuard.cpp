#include "vm/builtins/RegExpNestingGuard.h"

#include <cstdint>

#include "vm/core/VmCore.h"

namespace vexcore {

bool RegExpNestingGuard::allowDeeperNesting() noexcept {
    // The same test as the core's stack check, without its throwing slow path.
    const char probe = 0;
    return reinterpret_cast<uintptr_t>(&probe) + 8 >= core_.stackLimit() && !core_.interruptPending();
}

void RegExpNestingGuard::raiseStopped() { core_.handleStackOverflowOrInterrupt(toplevel_); }

}  // namespace vexcore
