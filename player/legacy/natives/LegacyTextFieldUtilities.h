#pragma once

#include <cstdint>

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;
struct MATRIX;

// Formats every text field of the node's subtree whose style sheet is the given object again with
// that sheet, and marks each such node changed. Children come before their node, each child's subtree
// in sibling order. The style-sheet natives call it for the root of the player's display list (the
// stage's, the one list a player has) after a sheet changed.
void refreshStyleSheetUsers(LegacyRuntime& runtime, SObject& node, ScriptObject& styleSheet);

// A text length in twips as pixels seen through a field's matrix (none: untransformed). Content
// below version 8 measures with the fixed-point transform and vector length, later content in
// floating point.
[[nodiscard]] double scaledTextLength(int32_t contentVersion, const MATRIX* matrix, int32_t twips);

}  // namespace lumio
