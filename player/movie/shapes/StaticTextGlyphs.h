#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

struct CharacterRecord;
class ScriptPlayer;
class TextSelection;

// The flags of a static text record's head: which of font (with height), colour and offsets follow.
struct StaticTextRecordFlags {
    static constexpr uint8_t kFont = 0x08;
    static constexpr uint8_t kColor = 0x04;
    static constexpr uint8_t kYOffset = 0x02;
    static constexpr uint8_t kXOffset = 0x01;
};

// One glyph of a static text as the glyph walk hands it on: its font character, colour (0xAARRGGBB),
// index in the font, running index over the whole text and index inside its run, the text height and
// the glyph's pen (twips of the text), the advance, and the glyph's matrix from glyph space (font units) to the
// space of the matrix the walk was given.
struct StaticTextGlyphInfo {
    const CharacterRecord* font = nullptr;
    uint32_t color = 0;
    uint32_t glyphIndex = 0;
    int32_t runningIndex = 0;
    int32_t indexInRun = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t advance = 0;
    MATRIX matrix;
    // The text's matrix into the space of the walk's matrix (text twips to that space).
    MATRIX textMatrix;
};

// The matrix of a glyph of font drawn height twips high with its pen at (x, y): font units scaled to
// the height (floats from LMV 8 on, 16.16 fixed before), then into the space of textMatrix.
[[nodiscard]] MATRIX staticGlyphMatrix(const ScriptPlayer& movie, const CharacterRecord& font, int32_t height,
                                       int32_t x, int32_t y, const MATRIX& textMatrix);

// Which fonts a glyph walk accepts: those with glyph shapes only, or embedded (DefineFont4) fonts too.
enum class StaticTextFonts { OutlineOnly, WithEmbedded };

// Whether a font character is an embedded (DefineFont4) font.
[[nodiscard]] bool isEmbeddedFont(const CharacterRecord& font);

// Walks the glyph records of a static text (DefineText, DefineText2) under matrix. The visitor
// answers false to stop the walk. False when the walk was stopped, the text is damaged, or a record
// names a font that is missing, not a font, or (unless fonts says so) a DefineFont4 font.
[[nodiscard]] bool forEachStaticTextGlyph(ScriptPlayer& movie, const CharacterRecord& text, const MATRIX& matrix,
                                          const std::function<bool(const StaticTextGlyphInfo&)>& visit,
                                          StaticTextFonts fonts = StaticTextFonts::OutlineOnly);

// The box of glyph index of font in glyph space, {0, advance, -ascent, descent}, from the font's
// layout data; none for a font without layout data.
[[nodiscard]] std::optional<SRECT> staticGlyphBox(const CharacterRecord& font, uint32_t glyphIndex);
[[nodiscard]] inline std::optional<SRECT> staticGlyphBox(const StaticTextGlyphInfo& glyph) {
    return staticGlyphBox(*glyph.font, glyph.glyphIndex);
}

// The highlight of a selected glyph in glyph space: its box grown by 32 font units on every side; none
// without a box or when the grown box turns inside out.
[[nodiscard]] std::optional<SRECT> staticGlyphHighlight(const CharacterRecord& font, uint32_t glyphIndex);

// Where the highlights of a static text's selected glyphs lie under matrix: their union, empty when
// none is selected.
[[nodiscard]] SRECT staticTextHighlightBounds(ScriptPlayer& movie, const CharacterRecord& text,
                                              const TextSelection& selection, const MATRIX& matrix);

// The numbers a text snapshot's run information gives for a glyph, by name, in the order given: its
// colour, index in its run, height (pixels), matrix (a to d in font units of 1024 per em, tx and ty in
// pixels) and, when its font has layout data, the four corners of its box (pixels, "corner0x" to
// "corner3y").
void forEachGlyphRunNumber(const StaticTextGlyphInfo& glyph,
                           const std::function<void(const char* name, double value)>& visit);

// The characters of a static text, from its fonts' code tables (an embedded font's glyph gives the
// lowest code its character map has for it, 0xFFFF for none); with lineEnding, the ending goes
// between a record and the one before it when the record lies lower than the earlier one's y plus
// its height. None when the walk fails or a glyph lies outside its font's code table.
[[nodiscard]] std::optional<std::u16string> staticTextCharacters(ScriptPlayer& movie, const CharacterRecord& text,
                                                                 const char16_t* lineEnding);

}  // namespace lumio
