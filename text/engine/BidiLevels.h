#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontStatus.h"

namespace lumio::text {

// Bidi classes in the font engine's numbering (fonts::bidiClass).
enum BidiClass : uint8_t {
    kBidiAL = 0,
    kBidiAN,
    kBidiB,
    kBidiBN,
    kBidiCS,
    kBidiEN,
    kBidiES,
    kBidiET,
    kBidiL,
    kBidiLRE,
    kBidiLRO,
    kBidiNSM,
    kBidiON,
    kBidiPDF,
    kBidiR,
    kBidiRLE,
    kBidiRLO,
    kBidiS,
    kBidiWS,
    kBidiFSI,
    kBidiLRI,
    kBidiPDI,
    kBidiRLI,
};

// The deepest embedding level.
constexpr int kMaxBidiLevel = 125;

// The paired-bracket code the resolver matches: 0 for none, 2k for the opener and 2k + 1 for the
// closer of pair k, with the canonically equivalent angle brackets folded together.
[[nodiscard]] int32_t bidiBracketCode(int32_t codePoint);

// Resolves the embedding level of every position of a text with the bidirectional algorithm (with
// isolates and bracket pairs): classes are the characters' bidi classes, brackets their bracket
// codes (null for none). Each B ends a paragraph. paragraphLevel is 0 or 1, or -1 for each
// paragraph's first strong character to decide. Explicit embedding controls and BN take the level
// of the position before them. Levels are after the line-independent reset of trailing white space
// (as for a line that is the whole paragraph). Returns the first paragraph's level; false with an
// out-of-memory status when the working arrays cannot be had (the levels are then all 0).
bool resolveBidiLevels(fonts::FontAllocator& allocator, fonts::FontStatus* status, const uint8_t* classes,
                       const int32_t* brackets, int32_t count, int paragraphLevel, uint8_t* levels,
                       int* outParagraphLevel);

// Whether a class is removed from the resolution (explicit embedding controls and BN): such
// positions have no level of their own.
[[nodiscard]] constexpr bool isRemovedBidiClass(uint8_t c) {
    return c == kBidiBN || c == kBidiLRE || c == kBidiRLE || c == kBidiLRO || c == kBidiRLO || c == kBidiPDF;
}

// The visual order of a line from its levels: order[i] is the logical index shown at visual
// position i (left to right).
void visualOrder(const uint8_t* levels, int32_t count, int32_t* order);

}  // namespace lumio::text
