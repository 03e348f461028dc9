#pragma once

#include <cstdint>

namespace lumio::text {

// The flag word of a run entry while a script shaper works on it. Bits 20-27 hold the shaper's
// class of the glyph (joining form, Indic category, Thai class); bit 29 is the layout engine's
// not-a-mark flag.
constexpr uint32_t kLigatureMaskBits = 0xFu;  // which ligature features may end on or cross this entry
constexpr uint32_t kZeroAdvanceFlag = 1u << 4;
constexpr uint32_t kControlFlag = 1u << 5;
constexpr uint32_t kWordStartFlag = 1u << 6;
// The font's space glyph standing in for a space character the font lacks: its advance is set when
// mapped, and no substitution or positioning touches it.
constexpr uint32_t kSpaceSubstituteFlag = 1u << 7;
// The entry may be kerned against the one before it (its format's kerning, "auto" resolved).
constexpr uint32_t kKerningFlag = 1u << 8;
// Bits 9-11: the glyph's typographic case class (GlyphFeatures.h), after any case conversion.
constexpr int kCaseClassShift = 9;
constexpr uint32_t kCaseClassBits = 7u << kCaseClassShift;
// Bits 12-19: the number of the syllable an Indic shaper's entry belongs to (the low 8 bits).
constexpr int kSyllableShift = 12;
constexpr uint32_t kSyllableBits = 0xFFu << kSyllableShift;
constexpr int kShapingClassShift = 20;
constexpr uint32_t kShapingClassBits = 0xFFu << kShapingClassShift;

// The ligature masks: required ligatures, standard and contextual ones, discretionary, historical.
constexpr uint32_t kAllLigatures = 15;

[[nodiscard]] constexpr uint32_t shapingClassOf(uint32_t flags) {
    return (flags & kShapingClassBits) >> kShapingClassShift;
}
[[nodiscard]] constexpr uint32_t withShapingClass(uint32_t flags, uint32_t shapingClass) {
    return (flags & ~kShapingClassBits) | ((shapingClass & 0xFFu) << kShapingClassShift);
}
[[nodiscard]] constexpr uint32_t caseClassOf(uint32_t flags) { return (flags & kCaseClassBits) >> kCaseClassShift; }
[[nodiscard]] constexpr uint32_t withLigatureMask(uint32_t flags, uint32_t mask) {
    return (flags & ~kLigatureMaskBits) | (mask & kLigatureMaskBits);
}

}  // namespace lumio::text
