#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "player/movie/buttons/ButtonRecords.h"

namespace lumio {

struct CharacterRecord;

// What changing a legacy button from one state to another does to its children: the depths to
// clear (records shown in the old state and not in the new one) and the records to place (shown in
// the new state and not in the old one), depths already offset by the button node's own depth.
struct ButtonStateChange {
    struct Placed {
        ButtonRecord record;
        int32_t depth = 0;
    };
    std::vector<int32_t> removeDepths;
    std::vector<Placed> place;
    // The records ran past the button's tag or a filter list was unreadable: the list ended there
    // (what was read before still applies) and the movie must be shut down.
    bool damaged = false;
};

// Plans the change of button (a DefineButton or DefineButton2 character of a movie of
// movieVersion, shown by a node at buttonDepth) from oldState to newState. A record is placed
// only when characterExists says its character is in the dictionary and it is not the button
// itself.
[[nodiscard]] ButtonStateChange planButtonStateChange(const CharacterRecord& button, int32_t movieVersion,
                                                      int32_t buttonDepth, int32_t oldState, int32_t newState,
                                                      const std::function<bool(uint16_t)>& characterExists);

}  // namespace lumio
