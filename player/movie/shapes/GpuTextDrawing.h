#pragma once

#include <cstdint>
#include <optional>

#include "display/drawing/NodeTextContent.h"
#include "base/geom/SRECT.h"

namespace lumio {

// Glyph bitmaps reach 1023 pixels a side: a glyph of a larger em (target pixels) may pass it, so
// device text of such glyphs is left to the rasteriser.
inline constexpr float kGpuTextLargestEm = 512.0f;

struct CharacterRecord;
class ScriptPlayer;
class TextSelection;

// Fills a rectangle of a text node (twips) with a colour (0xAARRGGBB) through the GPU render
// interface, under the node's matrix and colour transform; false when nothing was drawn.
bool drawGpuTextRectangle(const GpuTextRequest& request, const SRECT& rect, uint32_t argb);

// Draws a static text character through the GPU render interface: the highlights of selected
// glyphs first (in the selection colour, without the colour transform), then every glyph of its
// fonts with glyph shapes placed and rendered anti-aliased, as with advanced anti-aliasing (forced,
// without grid fitting, for a text that would not use it), through the interface's glyph atlas in
// one flush, a glyph too large for a bitmap filled from its outline; whether anything was drawn.
// None, with nothing drawn, for a text whose records cannot be walked whole (a font missing or of
// the embedded form, damaged data) or in a font whose codes do not name each glyph once, and with
// no glyph drawn (only the selection's highlights) when a glyph's outline cannot be meshed: the
// rasteriser's drawing shows what of it can be drawn (and reports the damage).
std::optional<bool> drawStaticTextOnGpu(ScriptPlayer& movie, const CharacterRecord& text, const GpuTextRequest& request,
                                        const TextSelection* selection);

}  // namespace lumio
