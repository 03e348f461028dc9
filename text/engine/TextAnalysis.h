#pragma once

#include <cstdint>

#include "text/engine/GlyphFeatures.h"

namespace lumio::text {

// Break classes of the boundary before a position: no break, a break is allowed, a break is
// mandatory. The boundary after the last position is always mandatory.
enum BreakClass : uint8_t { kNoBreak = 1, kBreakAllowed = 2, kBreakMandatory = 3 };

// Marks the atoms (grapheme clusters) of a text of code points: atomStart[i] is 1 where an atom
// starts at i, for i in 0..count (the end is an atom start).
void markAtoms(const int32_t* codePoints, int32_t count, uint8_t* atomStart);

// The soft hyphen: a line may end after it only by hyphenating its word (line fitting).
constexpr int32_t kSoftHyphen = 0xAD;

// The line-break opportunities of a text of code points by the pair table of the line-breaking
// algorithm: breaks[i] for the boundary before position i, i in 1..count (breaks[0] is kNoBreak).
// A soft hyphen joins like a combining mark, so a line breaks there only through hyphenation.
void findBreakOpportunities(const int32_t* codePoints, int32_t count, uint8_t* breaks);

// The word boundaries of a text of code points by the word-boundary rules (letters, digits and
// katakana run together, joined across an apostrophe, a mid-word or mid-number sign; marks and
// format characters go with what they follow; everything else stands alone): wordStart[i] is 1
// where a word, a space or a sign starts at i, for i in 0..count (the end is a boundary).
void markWordStarts(const int32_t* codePoints, int32_t count, uint8_t* wordStart);

// Gives each atom whose first character asks for kAutoTextRotation its rotation: that character's
// wideRotation when it is East Asian wide or full width, else 0, for every character of the atom.
void assignAutoRotation(const int32_t* codePoints, int32_t count, const uint8_t* atomStart, GlyphFeatures* features);

}  // namespace lumio::text
