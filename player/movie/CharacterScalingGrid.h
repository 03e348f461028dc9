#pragma once

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

// A node made for a character that has a scaling grid, by the timeline or by a script, takes the grid.
inline void applyCharacterScalingGrid(SObject& node) {
    const CharacterRecord* character = node.character();
    if (character != nullptr && !character->scalingGrid.isEmpty()) node.setScale9Grid(character->scalingGrid);
}

}  // namespace lumio
