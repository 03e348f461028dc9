#include "player/view/NodePointerFlags.h"

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyPointerFlags.h"
#include "player/vm/LegacyNodeProperties.h"

namespace lumio {

bool nodePointerFlag(CorePlayer* player, SObject& node, LegacyBoolean flag) {
    auto* legacy = player != nullptr ? dynamic_cast<LegacyPlayerState*>(player->legacyRuntime()) : nullptr;
    if (legacy != nullptr) {
        if (const std::optional<bool> written = legacyPointerFlag(legacy->runtime(), node, flag)) return *written;
    }
    if (flag == LegacyBoolean::TrackAsMenu) return legacyTrackAsMenu(&node);
    return legacyBooleanOf(&node, flag, true);
}

}  // namespace lumio
