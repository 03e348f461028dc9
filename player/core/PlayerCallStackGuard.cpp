#include "player/core/PlayerCallStackGuard.h"

#include "player/core/PlayerVm.h"
#include "vm/core/VmCore.h"

namespace lumio {

PlayerCallStackGuard::PlayerCallStackGuard(PlayerVm* vm) {
    if (vm != nullptr) guard_.emplace(vm->vmCore().callStack());
}

}  // namespace lumio
