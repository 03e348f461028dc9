#pragma once

#include "player/core/CorePlayer.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"

namespace lumio::system_services {

// The player whose script calls a native of the system services; null in a core without one.
[[nodiscard]] inline CorePlayer* callingPlayer(vexcore::MethodEnv* env) {
    auto* vmCore = dynamic_cast<PlayerVmCore*>(env->core());
    return vmCore != nullptr ? vmCore->owner().player() : nullptr;
}

}  // namespace lumio::system_services
