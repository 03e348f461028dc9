#pragma once

#include <cstdint>

#include "text/engine/LineJustification.h"

namespace lumio::text {

// The justification classes the two rule sets give characters, and what each class may take.
//
// Space rule set: 0 letters and clusters of several characters, 1 tab, 2 line breaks, 5 the
// ordinary space U+0020, 6 any other single white-space character (fixed), 7 the French narrow
// space (a space before ";", "!" or "?" in French; before ":" or U+00BB and after U+00AB it is 6).
// East Asian rule set: the classes of the East Asian class table (5 to 10 brackets, 11 to 21
// punctuation, 24 the ideographic space, 27 to 29 kana, 30 ideographs and other full-width
// characters, 36 ASCII digits, 37 other Western characters, 38 spaces, ...).

// The class of a cluster of length characters at text[at] (count characters in all) for the space
// rule set; noBreakAfter is set when the character after the cluster must not end a line before it
// (a French space that binds to the sign after it).
[[nodiscard]] int spaceJustifierClass(const int32_t* text, int32_t count, int32_t at, int32_t length, bool french,
                                      bool* noBreakAfter = nullptr);
// The class of a cluster whose first character is c for the East Asian rule set, for a glyph of odd
// (vertical) rotation or not.
[[nodiscard]] int eastAsianJustifierClass(int32_t c, int32_t length, bool oddRotation);
// Where a punctuation character sits in its cell: 0 on the far side (opening), 1 centred, 2 on the
// near side (closing), 3 not punctuation.
[[nodiscard]] int punctuationWidthClass(int32_t c, bool oddRotation);

// Whether atoms of a class hang at a line end (not measured).
[[nodiscard]] bool spaceClassHangs(int justifyClass);
[[nodiscard]] bool eastAsianClassHangs(int justifyClass, bool trailingIdeographicSpacesHang);

// The East Asian rule for this glyph's share of the gap to its neighbour (side 1: the neighbour is on
// the left, 0: on the right), or none.
[[nodiscard]] const SpacingRule* eastAsianGapRule(int thisClass, int neighbourClass, int side);
// The East Asian rule of gaps no other rule covers.
[[nodiscard]] const SpacingRule& eastAsianBaseSpacing();

// Whether tracking counts on a side of the gap between two classes.
[[nodiscard]] bool spacePairAdjustable(int thisClass, int neighbourClass);
[[nodiscard]] bool eastAsianPairAdjustable(int thisClass, int neighbourClass);

}  // namespace lumio::text
