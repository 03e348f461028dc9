#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// What the player keeps of the focused legacy text field when it goes (a timeline or script removing
// it): a field made again at the same depth for the same variable takes the selection and scroll
// positions over and gets the focus back, so that re-creating a field each frame does not lose what
// the user was typing into.
struct LegacyFieldFocusRecord {
    // Whether a field was kept (cleared when one takes it over).
    bool kept = false;
    int32_t depth = 0;
    // The canonical variable path the field was bound under.
    std::string variablePath;
    int64_t selectionBegin = 0;
    int64_t selectionEnd = 0;
    int32_t scrollH = 0;
    int32_t scrollV = 1;
};

}  // namespace lumio
