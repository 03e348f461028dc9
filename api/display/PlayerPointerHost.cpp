/*
 * Finds a player's pointer services in steps, from player to script VM to pointer host to matrix,
 * a missing link giving null or an empty optional.
 */
#include "api/display/PlayerPointerHost.h"

#include "player/core/CorePlayer.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/ScriptPointerHost.h"

namespace lumio {

// The cast of a null vm() is null too.
PlayerVmCore* playerVmOf(const CorePlayer& player) { return dynamic_cast<PlayerVmCore*>(player.vm()); }

ScriptPointerHost* pointerHostOf(const CorePlayer& player) {
    PlayerVmCore* vm = playerVmOf(player);
    return vm != nullptr ? vm->scriptPointerHost() : nullptr;
}

std::optional<MATRIX> stageToViewPixelsOf(const CorePlayer& player, SObject& node) {
    ScriptPointerHost* pointer = pointerHostOf(player);
    return pointer != nullptr ? pointer->stageToViewPixels(node) : std::nullopt;
}

}  // namespace lumio
