// The native of the package function rasterisedNodes: the main stage's count for its last frame.

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vexcore {

uint32_t Global_lumio_profiler_rasterisedNodes(MethodEnv* env, ScriptObject* /*global*/) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    if (player == nullptr || player->stages() == nullptr) return 0;
    const uint64_t count = player->stages()->lastFrameRasterisedNodes();
    return static_cast<uint32_t>(std::min<uint64_t>(count, std::numeric_limits<uint32_t>::max()));
}

}  // namespace vexcore
