#pragma once

#include <cstdint>

#include "display/drawing/DrawingData.h"
#include "display/drawing/NodeTextContent.h"
#include "base/geom/MATRIX.h"

namespace lumio {

struct CharacterRecord;
class EdgeSink;
class RColor;
class Rasterizer;
class ScriptPlayer;
class TextSelection;

struct FontData;

// How one glyph of a movie font is drawn: the rasteriser its fills are prepared for (with its
// supersampling factor), whether fills stay unprepared (hit testing) or only fills are wanted,
// the fill the glyph takes, and the sink of a read-back (none when drawing).
struct GlyphShapeContext {
    Rasterizer* rasterizer = nullptr;
    int32_t factor = 1;
    bool hitTestOnly = false;
    bool fillsOnly = false;
    RColor* fill = nullptr;
    EdgeSink* capture = nullptr;
};

// The glyph context of a text drawn for request, the glyph taking fill.
[[nodiscard]] GlyphShapeContext glyphContextOf(const TextContentRequest& request, RColor* fill);

// A new solid fill of a text colour (0xAARRGGBB) under the request's colour transform, lying at order
// among the text's fills and prepared for the request's rasteriser (only attached to it when hit testing).
[[nodiscard]] RColor* pushTextColorFill(const TextContentRequest& request, uint32_t argb, uint32_t order,
                                        DrawingData& out);

// Builds glyph index of a font of the second or third form from its shape record under the
// glyph's device matrix (em units to device units), filled non-zero. An index beyond the offset
// table draws nothing; an offset outside the font or a damaged shape asks the movie to shut down
// and answers false.
[[nodiscard]] bool buildGlyphShapeEdges(ScriptPlayer& movie, const FontData& data, uint32_t index,
                                        const MATRIX& glyphToDevice, const GlyphShapeContext& context,
                                        DrawingData& out);

// Draws a static text character (DefineText, DefineText2) from its glyph outlines: each text
// record may change the font and height, the colour (one fill record per colour) and the
// position; each glyph's shape in its font is built into edges under the glyph's device matrix,
// filled non-zero, and the pen moves by the glyph's advance. Missing fonts skip their glyphs (the
// pen still moves); glyph indices beyond the font are skipped without moving. A damaged text
// (field widths above 32 bits, glyphs past the record data, offsets outside the font, damaged
// glyph shapes) asks the movie to shut down (a root movie stops the player, a loaded one fails
// alone) and answers false; what was built stays.
// With a selection (not when reading the drawing back, nor for a clip layer), each selected glyph
// first gets its box, grown by 32 font units on every side, filled in the selection colour (no colour
// transform) beneath the glyphs.
[[nodiscard]] bool buildStaticTextEdges(ScriptPlayer& movie, const CharacterRecord& text,
                                        const TextContentRequest& request, const TextSelection* selection,
                                        DrawingData& out);

}  // namespace lumio
