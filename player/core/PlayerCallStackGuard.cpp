#include "player/core/PlayerCallStackGuard.h"

#include "player/core/PlayerVm.h"

namespace lumio {

PlayerCallStackGuard::PlayerCallStackGuard(PlayerVm* vm) {
    if (vexcore::CallStack* callStack = vm != nullptr ? vm->callStack() : nullptr) guard_.emplace(*callStack);
}

}  // namespace lumio
