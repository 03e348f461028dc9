#pragma once

#include <cstdint>

namespace lumio {

class SObject;
class TextSelection;

// The glyph selection of a static text node, kept in its auxiliary record. The callers have checked
// that the node shows a static text of glyphCount glyphs.

// The node's record for glyphCount glyphs; a record made for another count starts over with its
// colour kept. Null for a negative count.
TextSelection* ensureTextSelection(SObject& node, int32_t glyphCount);
// Sets the highlight colour (0xAARRGGBB as a signed value) and redraws the node.
void setTextSelectColor(SObject& node, int32_t glyphCount, int32_t color);
// Selects or clears glyphs first..last (nothing for a range outside the text); the node redraws
// when a glyph changed.
void setTextSelected(SObject& node, int32_t glyphCount, int32_t first, int32_t last, bool selected);
// Whether a glyph of first..last is selected; false without a record or for an invalid range.
[[nodiscard]] bool isTextSelected(const SObject& node, int32_t first, int32_t last);

}  // namespace lumio
