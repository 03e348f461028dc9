// The native of the package function showRedrawRegions: the player outlines the regions it redraws.

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

void Global_lumio_profiler_showRedrawRegions(MethodEnv* env, ScriptObject* /*global*/, bool on, uint32_t color) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr) player->showRedrawRegions(on, color);
}

}  // namespace vexcore
