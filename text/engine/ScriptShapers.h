#pragma once

#include <cstdint>

#include "text/engine/DefaultShaper.h"

namespace lumio::text {

// The seven shapers; a script code selects one.
enum class ShaperKind : uint8_t { Default, Arabic, Hebrew, Indic, Khmer, ThaiLao, Tibetan };

[[nodiscard]] ShaperKind shaperForScript(int script);

// The character at i of a text converted to the case its format asks for (capital sigma at the end
// of a word lowercases to final sigma): the number of code points written to out (room for 3).
int convertCase(const int32_t* codePoints, uint32_t count, uint32_t i, const GlyphFeatures& features, int32_t* out);

// Whether the face can show the atom of characters first to end of a text as the shapers map it,
// after the case conversion of each character's format (features: one per character of the text,
// or none): every character with a glyph of its own (controls, separators, ignorable characters
// and variation selectors after the first need none; a space character the face lacks takes its
// space glyph), or the whole atom as the one character it composes to.
[[nodiscard]] bool faceShowsAtom(fonts::FontFace& face, fonts::FontStatus* status, const int32_t* codePoints,
                                 uint32_t textCount, uint32_t first, uint32_t end, const GlyphFeatures* features);

// Shapes a run of characters of one script and one bidi level into `run` (emptied first), in logical
// order: the script shaper's analysis of the characters (joining forms, reordering, decompositions,
// control characters), glyphs from the face's character map, then the features with the script's
// extra ones; each character first takes its format (ligature mask, kerning, a case conversion and
// its typographic case class). Each glyph's cluster is the index of the character it comes from (the first of those
// a ligature joins). Positions are in font units. Returns the run's glyph count; allocation failures
// leave the status set.
uint32_t shapeScriptRun(fonts::FontFace& face, fonts::FontStatus* status, const int32_t* codePoints, uint32_t count,
                        uint8_t bidiLevel, int script, const ShapingOptions& options, fonts::ShapingBuffer& run);

}  // namespace lumio::text
