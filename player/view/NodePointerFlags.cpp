#include "player/view/NodePointerFlags.h"

#include <optional>

#include "display/list/LegacyBooleanProperty.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LegacyPointerFlags.h"
#include "player/vm/LegacyNodeProperties.h"

namespace lumio {

namespace {

// The value stored for a node of a script movie. Its natives keep the flags in the node's own
// booleans, and a Sprite's useHandCursor in the auxiliary record.
std::optional<bool> storedFlag(const SObject& node, LegacyBoolean flag) {
    if (const std::optional<bool> own = node.legacyBooleans.get(flag)) return own;
    if (flag == LegacyBoolean::UseHandCursor) return legacyBoolean(node, LegacyBooleanProperty::UseHandCursor);
    return std::nullopt;
}

}  // namespace

bool nodePointerFlag(CorePlayer* player, SObject& node, LegacyBoolean flag) {
    auto* legacy = player != nullptr ? dynamic_cast<LegacyPlayerState*>(player->legacyRuntime()) : nullptr;
    if (legacy != nullptr) {
        if (const std::optional<bool> written = legacyPointerFlag(legacy->runtime(), node, flag)) return *written;
    }
    if (const std::optional<bool> stored = storedFlag(node, flag)) return *stored;
    // Unset: a button definition may ask to track as a menu.
    return flag == LegacyBoolean::TrackAsMenu ? legacyTrackAsMenu(&node) : true;
}

}  // namespace lumio
