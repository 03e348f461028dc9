#pragma once

#include <cstdint>

namespace lumio::text {

// The values of a character's element format that choose the optional layout features of its
// glyphs, as the text engine's enumerations code them.
struct GlyphFeatures {
    // The ligatures that may join a glyph to the one before it, cumulative bits: 1 required,
    // 2 standard and contextual, 4 discretionary, 8 historical ("none" 0, "minimum" 1, "common" 3,
    // "uncommon" 7, "exotic" 15).
    uint8_t ligatureLevel = 3;
    // "off" 0, "on" 1, "auto" 2 (on between two characters of scripts other than Han and kana).
    uint8_t kerning = 1;
    // "default" 0, "title" 1, "caps" 2, "smallCaps" 3, "uppercase" 4, "lowercase" 5,
    // "capsAndSmallCaps" 6.
    uint8_t typographicCase = 0;
    uint8_t digitCase = 0;   // "default" 0, "lining" 1, "oldStyle" 2
    uint8_t digitWidth = 0;  // "default" 0, "proportional" 1, "tabular" 2
    // The quarter turns of the glyph on the line: 1 stands it upright in vertical text;
    // kAutoTextRotation turns an atom by wideRotation when its first character is East Asian wide or
    // full width, else not at all.
    uint8_t textRotation = 0;
    uint8_t wideRotation = 0;
    // 1 to 10 for the forms of jp78, jp83, jp90, jp04, expt, hojo, nlck, trad, tnam and simp.
    uint8_t eastAsianForm = 0;
    // 1 full, 2 half, 3 quarter, 4 third, 5 proportional widths.
    uint8_t widthForm = 0;
    uint8_t flags = 0;  // kFeature* bits
};

constexpr uint8_t kAutoTextRotation = 4;

constexpr uint8_t kFeatureTitleAlternates = 1;
constexpr uint8_t kFeatureSlashedZero = 2;
constexpr uint8_t kFeatureKanaAlternates = 4;
constexpr uint8_t kFeatureProportionalKana = 8;
constexpr uint8_t kFeatureProportionalMetrics = 16;
constexpr uint8_t kFeatureItalicForms = 32;
// The locale's case mapping is the Turkic one (dotted and dotless i).
constexpr uint8_t kFeatureTurkicCasing = 64;

// The typographic case classes of glyphs that the case features test.
constexpr uint32_t kCaseClassTitle = 1;
constexpr uint32_t kCaseClassCaps = 2;
constexpr uint32_t kCaseClassCapsToSmallCaps = 3;

// The case conversion a typographic case code asks of its characters before shaping: 1 to upper
// case, 2 to lower case, 3 to upper case for small capitals; 0 for none.
[[nodiscard]] constexpr int caseConversionOf(uint8_t typographicCase) {
    return typographicCase >= 4 && typographicCase <= 6 ? typographicCase - 3 : 0;
}

}  // namespace lumio::text
