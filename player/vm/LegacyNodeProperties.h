#pragma once

#include "display/list/LegacyBooleans.h"

namespace lumio {

class SObject;

// The legacy boolean properties of display nodes as the natives of clips and buttons read and
// write them: a node's written value, else the default (no node reads the default too).
[[nodiscard]] bool legacyBooleanOf(const SObject* node, LegacyBoolean property, bool fallback);
// Stores the value on the node; nothing without a node.
void setLegacyBoolean(SObject* node, LegacyBoolean property, bool value);
// "trackAsMenu": its written value, else whether the node shows a button character whose definition
// asked to track as a menu.
[[nodiscard]] bool legacyTrackAsMenu(const SObject* node);

}  // namespace lumio
