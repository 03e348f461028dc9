#pragma once

#include <string>

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"

namespace lumio {

// Names a display object that has no name of its own "instance" and the player's raised instance
// counter in decimal (instance1, instance2, ...), and marks the name as generated.
inline void assignInstanceName(SObject& node, CorePlayer& player) {
    node.name = "instance" + std::to_string(player.raiseInstanceCounter());
    node.set(SObjectFlag::NameGenerated);
}

}  // namespace lumio
