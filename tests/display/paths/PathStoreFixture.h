#pragma once

#include <initializer_list>
#include <vector>

#include "display/paths/PathData.h"

namespace lumio::testing {

// Writes raw command and coordinate arrays (coordinates already in twips) into a store and answers
// the range over exactly them, without the closing move that drawPath appends: tests of the
// walkers feed them malformed streams the script layer would pass through unchanged.
inline PathRange rawRange(PathData& store, std::initializer_list<int32_t> commands,
                          std::initializer_list<float> twips, PathWinding winding = PathWinding::EvenOdd) {
    const auto addedCommands = store.appendCommands(commands.size());
    int32_t* command = addedCommands.first;
    for (int32_t code : commands) *command++ = code;
    const auto addedData = store.appendData(twips.size());
    float* value = addedData.first;
    for (float v : twips) *value++ = v;
    return {addedCommands.oldCount, addedCommands.newCount, addedData.oldCount, addedData.newCount, winding, 0};
}

}  // namespace lumio::testing
