#pragma once

#include <optional>

#include "display/list/LegacyBooleans.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;

// The pointer flags older content keeps as plain members of a node's own legacy object (a clip's
// object, or a button's object of its own): "enabled", "useHandCursor", "trackAsMenu" and
// "tabEnabled". Scripts write them like any member; the pointer and cursor code reads them here.

// The member's name for the flag.
[[nodiscard]] const char* legacyPointerFlagName(LegacyBoolean flag);
// A boolean member of a legacy object as a script reads it: its truth value, none when undefined.
[[nodiscard]] std::optional<bool> legacyBooleanMember(LegacyRuntime& runtime, ScriptObject& object, const char* name);
// The flag as the node's legacy object answers it (through its prototypes, as a script reads it):
// the member's truth value, or none when the member is undefined there (the reader then supplies its
// default). A button or clip whose object is not made yet answers by its class's prototype ("Button" or
// "MovieClip" in the legacy global), read from plain slots only; no object is made for the read.
[[nodiscard]] std::optional<bool> legacyPointerFlag(LegacyRuntime& runtime, SObject& node, LegacyBoolean flag);

}  // namespace lumio
