#pragma once

#include <cstdint>

namespace lumio {

class CorePlayer;

// Sends a pointer or key clip event (ClipEvent) to every clip of the player's legacy content and
// handles what they queued at once; nothing when the player has no legacy runtime. True when a clip
// answered the event.
bool broadcastPlayerClipEvent(CorePlayer& player, uint32_t event);

}  // namespace lumio
