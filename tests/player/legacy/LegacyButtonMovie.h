#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/list/SObject.h"

#include "tests/player/movie/MovieBuilder.h"

namespace lumio::testing {

// The tag that defines a button with its own state records and conditions.
inline constexpr uint16_t kDefineButton2Code = 34;

// The child of parent of that instance name; null when none.
inline SObject* childNamed(SObject& parent, const std::string& name) {
    for (SObject* child = parent.firstChild(); child != nullptr; child = child->nextSibling())
        if (child->name == name) return child;
    return nullptr;
}

// The DefineButton2 body of a button showing one character at record depth 1 in all its states, and
// tracked as a menu by its definition when asked.
inline std::vector<uint8_t> oneRecordButton(uint16_t buttonId, uint16_t shownId, bool trackAsMenu = false) {
    return {
        MovieBuilder::lo(buttonId), MovieBuilder::hi(buttonId),
        static_cast<uint8_t>(trackAsMenu ? 0x01 : 0x00),      // flags: tracked as a menu or not
        0x00, 0x00,                                           // no actions
        0x0F,                                                 // one record for the up, over, down and hit states
        MovieBuilder::lo(shownId), MovieBuilder::hi(shownId),  // of the character
        0x01, 0x00,                                           // at depth 1
        0x00,                                                 // identity matrix
        0x00,                                                 // no colour transform
        0x00,                                                 // end of records
    };
}

}  // namespace lumio::testing
