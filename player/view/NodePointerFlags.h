#pragma once

#include "display/list/LegacyBooleans.h"

namespace lumio {

class CorePlayer;
class SObject;

// The one reader of a node's pointer flags ("enabled", "useHandCursor", "trackAsMenu") for the button
// tracking, the mouse dispatch and the cursor, for clips and buttons alike: a node of a legacy movie
// answers through its legacy object's members, which scripts write as plain members; a node of a
// script movie through the values its natives stored. Unset, "enabled" and "useHandCursor" are true
// and "trackAsMenu" is the button definition's own flag. player may be null (no legacy content).
[[nodiscard]] bool nodePointerFlag(CorePlayer* player, SObject& node, LegacyBoolean flag);

}  // namespace lumio
