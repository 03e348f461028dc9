#pragma once

#include <cstdint>
#include <string>

namespace lumio {

class SObject;

// What the player keeps of the focused legacy text field when it goes (a timeline or script removing
// it): a field made again in the same parent at the same depth for the same variable takes the
// selection and scroll positions over and gets the focus back, so that re-creating a field each frame
// does not lose what the user was typing into.
struct LegacyFieldFocusRecord {
    // The node whose display list held the field, null when no field is kept (cleared when one takes it
    // over, the focus moves on or the parent goes); the runtime keeps it from being collected.
    SObject* parent = nullptr;
    int32_t depth = 0;
    // The canonical variable path the field was bound under.
    std::string variablePath;
    int64_t selectionBegin = 0;
    int64_t selectionEnd = 0;
    int32_t scrollH = 0;
    int32_t scrollV = 1;
};

}  // namespace lumio
