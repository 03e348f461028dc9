#pragma once

#include <cstdint>

#include "text/engine/DefaultShaper.h"

namespace lumio::text {

// The seven shapers; a script code selects one.
enum class ShaperKind : uint8_t { Default, Arabic, Hebrew, Indic, Khmer, ThaiLao, Tibetan };

[[nodiscard]] ShaperKind shaperForScript(int script);

// Whether the face can show an atom of characters as the shapers map it: every character with a
// glyph of its own (controls, separators, ignorable characters and variation selectors after the
// first need none; a space character the face lacks takes its space glyph), or the whole atom as
// the one character it composes to.
[[nodiscard]] bool faceShowsAtom(fonts::FontFace& face, fonts::FontStatus* status, const int32_t* codePoints,
                                 uint32_t count);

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
